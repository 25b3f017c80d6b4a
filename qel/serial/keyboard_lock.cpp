#include "qel/serial/keyboard_lock.h"

#include "qel/platform/machine.h"
#include "qel/hardware/bios_vectors.h"
#include "qel/hardware/keyboard_controller_ports.h"
#include "qel/hardware/pic8259_registers.h"

namespace {

FarPointer saved_keyboard_vector = {0, 0};

}  // namespace

void keyboard_lock() {
  uint16_t flags = flags_save();
  interrupts_disable();
  saved_keyboard_vector = vector_get(VECTOR_KEYBOARD);
  vector_set(VECTOR_KEYBOARD, keyboard_isr_entry());
  flags_restore(flags);
}

void keyboard_unlock() {
  uint16_t flags = flags_save();
  interrupts_disable();
  vector_set(VECTOR_KEYBOARD, saved_keyboard_vector);
  flags_restore(flags);
}

// Takes the key from the controller and does not pass it on: not even the BIOS sees it.
extern "C" void keyboard_isr() {
  if (port_in(KBC_STATUS) & KBC_STATUS_OBF) port_in(KBC_DATA);
  port_out(PIC_COMMAND, OCW2_EOI);
}
