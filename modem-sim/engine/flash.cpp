/*
 * Programs cells in pages created on first write, and lists the programmed cells as runs of
 * addresses.
 */
#include "modem-sim/engine/flash.h"

namespace modem_sim {

bool Flash::write(uint32_t address, uint8_t value) {
  if (address >= kSize) return false;
  Page& page = pages_[address / kPageSize];
  const uint32_t cell = address % kPageSize;
  // A cell at 0x0F asked to take 0xF0 ends as 0x00: the write returns false, yet the cell counts
  // as programmed.
  const uint8_t result = page.cells[cell] & value;
  page.cells[cell] = result;
  page.programmed[cell] = true;
  return result == value;
}

std::vector<FlashExtent> Flash::extents() const {
  std::vector<FlashExtent> runs;
  // No cell has this address, so the first programmed one opens a run before runs.back() is used.
  uint32_t run_end = kSize;  // the address just past the current run; none yet
  for (const auto& [number, page] : pages_) {
    for (uint32_t cell = 0; cell < kPageSize; ++cell) {
      if (!page.programmed[cell]) continue;
      const uint32_t address = number * kPageSize + cell;
      if (address != run_end) runs.push_back(FlashExtent{address, {}});
      runs.back().bytes.push_back(page.cells[cell]);
      run_end = address + 1;
    }
  }
  return runs;
}

}  // namespace modem_sim
