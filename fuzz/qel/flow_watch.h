// Whether the PC keeps to XON/XOFF as the modem's side of the line gives them. From the moment an
// XOFF has arrived while the PC obeys flow control until an XON arrives, the PC may finish only what
// is already under way in its UART: the byte being shifted out and the one waiting behind it in the
// transmit holding register, which starts within one frame of the XOFF. A byte that starts later
// while the PC is held off is late.
#pragma once

#include <cstdint>
#include <vector>

#include "qel/platform/linux/pc/line.h"

namespace qel_fuzz {

class FlowWatch {
 public:
  // `latency`: how late after an arrival the PC's interrupt handler may run (the machine delivers
  // interrupts at port accesses and at the end of wait passes).
  explicit FlowWatch(pc::Micros latency) : latency_(latency) {}

  // An XON or XOFF has arrived at the PC at `at`; `obeyed`: the PC was obeying flow control then.
  void arrived(uint8_t byte, pc::Micros at, bool obeyed);
  // A byte from the PC, sent at bit_rate, ended at `end`: true when it was late.
  bool sent(pc::Micros end, uint32_t bit_rate);

  uint32_t late_bytes() const { return late_bytes_; }
  uint32_t holds() const { return static_cast<uint32_t>(holds_.size()); }

 private:
  struct Hold {
    pc::Micros from;
    pc::Micros until;  // `open` while no XON has come
  };
  static constexpr pc::Micros open = ~pc::Micros{0};

  pc::Micros latency_;
  std::vector<Hold> holds_;
  uint32_t late_bytes_ = 0;
};

}  // namespace qel_fuzz
