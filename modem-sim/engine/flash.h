// The modem's flash memory as the loader sees it: erased cells read 0xFF and programming can only
// clear bits, so a second write that needs a bit set again fails like on the real part.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

namespace modem_sim {

struct FlashExtent {
  uint32_t address = 0;
  std::vector<uint8_t> bytes;
};

class Flash {
 public:
  // Everything a segment:offset pair of the records can reach.
  static constexpr uint32_t kSize = 0x110000;

  // False when the address is outside the part or the cell cannot take the value.
  bool write(uint32_t address, uint8_t value);
  // The programmed cells, as runs of consecutive addresses in ascending order.
  std::vector<FlashExtent> extents() const;

 private:
  // Only the pages written to are held, so a report (copied with the modem) stays small.
  static constexpr uint32_t kPageSize = 0x1000;
  struct Page {
    Page() { cells.fill(0xFF); }
    std::array<uint8_t, kPageSize> cells;
    std::bitset<kPageSize> programmed;
  };
  std::map<uint32_t, Page> pages_;
};

}  // namespace modem_sim
