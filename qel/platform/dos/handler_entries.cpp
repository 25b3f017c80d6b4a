// Where the vectors of the program's interrupt handlers point: the entries in interrupt_entries.S.
#include "qel/platform/dos/far_memory.h"
#include "qel/platform/machine.h"

extern "C" char uart_isr_stub[];
extern "C" char timer_tick_isr_stub[];
extern "C" char keyboard_isr_stub[];

namespace {

FarPointer entry_of(const char* stub) {
  return FarPointer{program_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(stub))};
}

}  // namespace

FarPointer uart_isr_entry() { return entry_of(uart_isr_stub); }
FarPointer timer_tick_isr_entry() { return entry_of(timer_tick_isr_stub); }
FarPointer keyboard_isr_entry() { return entry_of(keyboard_isr_stub); }
