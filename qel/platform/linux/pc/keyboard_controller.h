// The keyboard controller at ports KBC_DATA and KBC_STATUS, with the keyboard behind it: a test
// types scan codes, and the controller hands them over one at a time on IRQ 1.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "qel/platform/linux/pc/line.h"

namespace pc {

class KeyboardController {
 public:
  static constexpr int irq = 1;
  static constexpr Micros never = ~Micros{0};
  static constexpr Micros scan_code_interval = 1000;  // the keyboard's serial link, about 1 ms a code

  // Make and break codes, in the order the keys go down and up.
  void type(std::initializer_list<uint8_t> scan_codes);

  uint8_t read(uint16_t port, Micros now);
  // Controller commands are not emulated; writes are accepted and do nothing.
  void write(uint16_t, uint8_t) {}

  void advance(Micros now);
  Micros next_event() const;
  bool interrupt_line() const { return output_full_; }

 private:
  std::deque<uint8_t> waiting_;
  uint8_t output_ = 0;
  bool output_full_ = false;
  Micros next_load_ = 0;
};

}  // namespace pc
