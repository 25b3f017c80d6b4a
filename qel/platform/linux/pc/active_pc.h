// Binds the platform interface (qel/platform/machine.h) to one emulated PC for as long as this object
// lives, so that the program's code runs on that machine. One machine is active at a time; a test
// makes one ActivePc per machine it runs the program on.
#pragma once

#include "qel/platform/linux/pc/emulated_pc.h"

namespace pc {

class ActivePc {
 public:
  explicit ActivePc(EmulatedPc& pc);
  ~ActivePc();
  ActivePc(const ActivePc&) = delete;
  ActivePc& operator=(const ActivePc&) = delete;

 private:
  EmulatedPc* previous_;
};

// For the program itself, which has no test to bind a machine: builds the machine the first time the
// program touches the hardware with none active, and makes it the active one.
using MachineProvider = EmulatedPc& (*)();
void set_machine_provider(MachineProvider provider);

// Where the program's handler entries live on the emulated PC.
constexpr FarPointer uart_isr_address{0x1000, 0x0100};
constexpr FarPointer timer_tick_isr_address{0x1000, 0x0200};
constexpr FarPointer keyboard_isr_address{0x1000, 0x0300};

}  // namespace pc
