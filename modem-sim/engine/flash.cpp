#include "flash.h"

namespace modem_sim {

Flash::Flash() : cells_(kSize, 0xFF), programmed_(kSize, false) {}

bool Flash::write(uint32_t address, uint8_t value) {
  if (address >= kSize) return false;
  const uint8_t result = cells_[address] & value;
  cells_[address] = result;
  programmed_[address] = true;
  return result == value;
}

std::vector<FlashExtent> Flash::extents() const {
  std::vector<FlashExtent> runs;
  bool in_run = false;
  for (uint32_t address = 0; address < kSize; ++address) {
    if (!programmed_[address]) {
      in_run = false;
      continue;
    }
    if (!in_run) runs.push_back(FlashExtent{address, {}});
    runs.back().bytes.push_back(cells_[address]);
    in_run = true;
  }
  return runs;
}

}  // namespace modem_sim
