// Calls into the BIOS and DOS through their software interrupts, with the 16-bit registers in a block.
#pragma once
#include <stdint.h>

struct Registers {
  uint16_t ax;
  uint16_t bx;
  uint16_t cx;
  uint16_t dx;
  uint16_t si;
  uint16_t di;
  uint16_t flags;  // after the call
};

const uint16_t FLAGS_CARRY = 0x0001;
const uint16_t FLAGS_ZERO = 0x0040;

// DS and ES stay the program's segment during the call, so DS:DX pointers are plain addresses.
extern "C" void interrupt_10h(Registers* registers);  // video
extern "C" void interrupt_16h(Registers* registers);  // keyboard
extern "C" void interrupt_21h(Registers* registers);  // DOS
