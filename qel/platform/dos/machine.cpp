// The PC hardware on MS-DOS: the program drives the ports, the interrupt flag and the vector table
// itself.
#include "qel/platform/machine.h"

#include "qel/platform/dos/far_memory.h"

namespace {

const uint16_t vector_table_segment = 0;

}  // namespace

uint8_t port_in(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port) : "memory");
  return value;
}

void port_out(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port) : "memory"); }

void interrupts_disable() { asm volatile("cli" : : : "memory"); }

void interrupts_enable() { asm volatile("sti" : : : "memory"); }

uint16_t flags_save() {
  uint16_t flags;
  asm volatile("pushfw\n\tpopw %0" : "=r"(flags) : : "memory");
  return flags;
}

void flags_restore(uint16_t flags) { asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "memory", "cc"); }

FarPointer vector_get(uint8_t number) {
  const uint16_t offset = static_cast<uint16_t>(number * 4);
  return FarPointer{far_peek_word(vector_table_segment, offset + 2), far_peek_word(vector_table_segment, offset)};
}

void vector_set(uint8_t number, FarPointer handler) {
  const uint16_t offset = static_cast<uint16_t>(number * 4);
  // Nobody may see half a vector: an interrupt between the two stores would jump into nowhere.
  const uint16_t flags = flags_save();
  interrupts_disable();
  far_poke_word(vector_table_segment, offset, handler.offset);
  far_poke_word(vector_table_segment, offset + 2, handler.segment);
  flags_restore(flags);
}

void call_interrupt_handler(FarPointer handler) {
  // An indirect far call reads offset, then segment. Whatever the other handler leaves in the
  // registers (upper halves included), the compiled code around this call keeps its own.
  const uint16_t target[2] = {handler.offset, handler.segment};
  asm volatile(
      "pushw %%ds\n\tpushw %%es\n\tpushal\n\t"
      "pushfw\n\tlcallw *(%0)\n\t"
      "popal\n\tpopw %%es\n\tpopw %%ds"
      :
      : "r"(target)
      : "memory", "cc");
}

void wait_here() {}
