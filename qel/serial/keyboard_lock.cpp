#include "qel/serial/keyboard_lock.h"

#include "qel/platform/machine.h"
#include "qel/hardware/pic8259_registers.h"

namespace {

const uint8_t KEYBOARD_VECTOR = 0x09;
const uint16_t KEYBOARD_DATA = 0x60;
const uint16_t KEYBOARD_STATUS = 0x64;
const uint8_t KEYBOARD_OUTPUT_FULL = 0x01;

FarPointer saved_keyboard_vector = {0, 0};

}  // namespace

void keyboard_lock() {
  uint16_t flags = flags_save();
  interrupts_disable();
  saved_keyboard_vector = vector_get(KEYBOARD_VECTOR);
  vector_set(KEYBOARD_VECTOR, keyboard_isr_entry());
  flags_restore(flags);
}

void keyboard_unlock() {
  uint16_t flags = flags_save();
  interrupts_disable();
  vector_set(KEYBOARD_VECTOR, saved_keyboard_vector);
  flags_restore(flags);
}

// Takes the key from the controller and does not pass it on: not even the BIOS sees it.
extern "C" void keyboard_isr() {
  if (port_in(KEYBOARD_STATUS) & KEYBOARD_OUTPUT_FULL) port_in(KEYBOARD_DATA);
  port_out(PIC_COMMAND, OCW2_EOI);
}
