// The Linux implementation of qel/platform/machine.h: every call goes to the active emulated PC.
#include "qel/platform/linux/pc/active_pc.h"

#include <cstdio>
#include <cstdlib>

#include "qel/platform/machine.h"

namespace pc {

namespace {

EmulatedPc* active = nullptr;
MachineProvider provider = nullptr;

EmulatedPc& machine() {
  if (active == nullptr && provider != nullptr) active = &provider();
  if (active == nullptr) {
    std::fputs("qel: the program touched the hardware with no emulated PC active\n", stderr);
    std::abort();
  }
  return *active;
}

FarPointer entry(FarPointer at, void (*body)()) {
  machine().place_code(at, body);
  return at;
}

}  // namespace

void set_machine_provider(MachineProvider build) { provider = build; }

ActivePc::ActivePc(EmulatedPc& pc) : previous_(active) { active = &pc; }
ActivePc::~ActivePc() { active = previous_; }

}  // namespace pc

uint8_t port_in(uint16_t port) { return pc::machine().in(port); }
void port_out(uint16_t port, uint8_t value) { pc::machine().out(port, value); }
void interrupts_disable() { pc::machine().disable_interrupts(); }
void interrupts_enable() { pc::machine().enable_interrupts(); }
uint16_t flags_save() { return pc::machine().flags(); }
void flags_restore(uint16_t flags) { pc::machine().set_flags(flags); }
FarPointer vector_get(uint8_t number) { return pc::machine().vector(number); }
void vector_set(uint8_t number, FarPointer handler) { pc::machine().set_vector(number, handler); }
void call_interrupt_handler(FarPointer handler) { pc::machine().call_handler(handler); }
void wait_here() { pc::machine().wait_here(); }

FarPointer uart_isr_entry() { return pc::entry(pc::uart_isr_address, uart_isr); }
FarPointer timer_tick_isr_entry() { return pc::entry(pc::timer_tick_isr_address, timer_tick_isr); }
FarPointer keyboard_isr_entry() { return pc::entry(pc::keyboard_isr_address, keyboard_isr); }
