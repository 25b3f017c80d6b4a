/*
 * Builds one real-time machine on demand and hands out its emulated PC. Registering the provider
 * builds nothing; the settings and environment are read when the builder runs, which returns a
 * started PC or throws LineUnusable.
 */
#include "qel/platform/linux/realtime/program_machine.h"

#include <cstdlib>

#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/realtime/real_time_machine.h"
#include "qel/platform/linux/text_file/reading_time.h"
#include "qel/settings/settings.h"

namespace realtime {
namespace {

RealTimeMachine* program_machine = nullptr;

void let_program_time_pass() { program_machine->pc().let_time_pass(); }

pc::EmulatedPc& build_program_machine() {
  // Static: destroyed at exit, after the program's last byte went to the UART.
  static RealTimeMachine machine;
  MachineSetup setup;
  setup.port_base = settings.port_base;
  setup.irq = settings.irq;
  setup.qel_port = std::getenv("QEL_PORT");
  setup.qel_trace = std::getenv("QEL_TRACE");
  std::string error;
  if (!machine.start(setup, error)) throw LineUnusable{error, false};
  machine.on_line_lost([](const std::string& text) { throw LineUnusable{text, true}; });
  // Set only once start has made a PC, and before the callback below is registered, because
  // let_program_time_pass dereferences it unchecked.
  program_machine = &machine;
  text_file_while_reading(let_program_time_pass);
  return machine.pc();
}

}  // namespace

void use_program_machine() { pc::set_machine_provider(build_program_machine); }

}  // namespace realtime
