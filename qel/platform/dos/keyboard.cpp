// Keys from the BIOS keyboard buffer (int 16h).
#include "qel/platform/keyboard.h"

#include "qel/platform/dos/interrupt_calls.h"

bool key_waiting() {
  Registers registers{};
  registers.ax = 0x0100;
  interrupt_16h(&registers);
  return (registers.flags & FLAGS_ZERO) == 0;
}

char read_key() {
  Registers registers{};
  registers.ax = 0x0000;
  interrupt_16h(&registers);
  return static_cast<char>(registers.ax & 0xFF);  // 0 for a key without a character
}
