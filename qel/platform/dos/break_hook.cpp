#include "qel/platform/dos/break_hook.h"

#include <stdint.h>

#include "qel/platform/dos/dos_services.h"

extern "C" char break_stub[];

namespace {

const uint8_t break_vector = 0x23;

BreakHandler installed_handler;

}  // namespace

// Called by break_stub; its iret tells DOS to carry on with the program.
extern "C" void run_break_handler() {
  if (installed_handler != nullptr) installed_handler();
}

void install_break_hook(BreakHandler handler) {
  installed_handler = handler;
  dos_set_vector_to_program(break_vector, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(break_stub)));
}
