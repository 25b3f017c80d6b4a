// The parts of the PC's BIOS that run under the program: the timer interrupt (08h) that counts ticks
// and calls interrupt 1Ch, the do-nothing 1Ch handler, the keyboard interrupt (09h) that turns scan
// codes into the key buffer, and a catch-all for interrupts nobody claims. Each keeps count of what
// it did, so a test can see whether it ran.
#pragma once

#include <cstdint>
#include <vector>

#include "qel/platform/machine.h"

namespace pc {

class EmulatedPc;

class Bios {
 public:
  static constexpr FarPointer timer_entry{0xF000, 0xFEA5};
  static constexpr FarPointer keyboard_entry{0xF000, 0xE987};
  static constexpr FarPointer tick_hook_entry{0xF000, 0xFF53};  // a bare IRET in the BIOS
  static constexpr unsigned key_buffer_capacity = 15;

  // Fills the machine's vector table and places the BIOS code in it.
  explicit Bios(EmulatedPc& pc);

  // Where vector `number` points at power-on, unless the BIOS has a handler of its own for it.
  static FarPointer unclaimed_entry(uint8_t number);

  uint32_t ticks() const { return ticks_; }
  uint32_t tick_hook_calls() const { return tick_hook_calls_; }
  // Words as int 16h returns them: scan code in the high byte, character in the low byte.
  const std::vector<uint16_t>& key_buffer() const { return key_buffer_; }
  bool reboot_requested() const { return reboot_requested_; }
  uint32_t breaks() const { return breaks_; }
  uint32_t unclaimed_interrupts() const { return unclaimed_interrupts_; }

 private:
  void timer_interrupt();
  void keyboard_interrupt();
  void unclaimed_interrupt(uint8_t number);
  void take_scan_code(uint8_t code);
  void store_key(uint16_t key);

  EmulatedPc& pc_;
  uint32_t ticks_ = 0;
  uint32_t tick_hook_calls_ = 0;
  std::vector<uint16_t> key_buffer_;
  bool ctrl_down_ = false;
  bool alt_down_ = false;
  bool reboot_requested_ = false;
  uint32_t breaks_ = 0;
  uint32_t unclaimed_interrupts_ = 0;
};

}  // namespace pc
