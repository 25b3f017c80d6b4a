// The Ctrl-Break and Ctrl-C hook: DOS calls vector 23h when it sees either key. Our entry saves the
// registers, runs the handler and returns with iret, which tells DOS to carry on with the program.
#include "qel/platform/break_hook.h"

#include <stdint.h>

#include "qel/platform/dos/dos_services.h"

extern "C" char break_stub[];

namespace {

const uint8_t break_vector = 0x23;

BreakHandler installed_handler;

}  // namespace

// Called by break_stub. The program goes on whatever the handler answers.
extern "C" void run_break_handler() {
  if (installed_handler != nullptr) installed_handler();
}

void break_hook_install(BreakHandler handler) {
  installed_handler = handler;
  dos_set_vector_to_program(break_vector, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(break_stub)));
}
