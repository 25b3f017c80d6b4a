// The PC hardware as the portable qel code sees it: I/O ports, the interrupt flag, the real-mode
// interrupt vector table, and the entries of the program's own interrupt handlers.
// MS-DOS implements this with in/out, cli/sti, pushf/popf and direct access to segment 0; the Linux
// build implements it on an emulated PC. Freestanding: nothing here may need an operating system.
#pragma once

#include <stdint.h>

// A real-mode far pointer, as stored in the interrupt vector table (offset first in memory).
struct FarPointer {
  uint16_t segment;
  uint16_t offset;
};

inline bool operator==(FarPointer a, FarPointer b) { return a.segment == b.segment && a.offset == b.offset; }
inline bool operator!=(FarPointer a, FarPointer b) { return !(a == b); }

uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

// cli and sti.
void interrupts_disable();
void interrupts_enable();

// pushf / popf: the processor flags word; the interrupt flag is FLAGS_INTERRUPT.
const uint16_t FLAGS_INTERRUPT = 0x0200;
uint16_t flags_save();
void flags_restore(uint16_t flags);

FarPointer vector_get(uint8_t number);
void vector_set(uint8_t number, FarPointer handler);

// Runs the handler as the processor would run an interrupt handler (pushf, far call): used to chain
// to the handler that was installed before ours.
void call_interrupt_handler(FarPointer handler);

// Every wait loop of the program calls this once per pass. On MS-DOS it does nothing; an emulated or
// real-time platform uses it to let time pass and to deliver interrupts.
void wait_here();

// The bodies of the program's interrupt handlers. They are plain functions: the entry for each,
// provided by the platform, saves the registers, makes the program's data reachable, calls the body
// and returns from the interrupt. C linkage, so the entries can name them.
extern "C" void uart_isr();
extern "C" void timer_tick_isr();
extern "C" void keyboard_isr();

// What to store in a vector to have the body above run as an interrupt handler.
FarPointer uart_isr_entry();
FarPointer timer_tick_isr_entry();
FarPointer keyboard_isr_entry();
