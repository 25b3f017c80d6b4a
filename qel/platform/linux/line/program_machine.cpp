#include "program_machine.h"

#include <cstdlib>
#include <string>

#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/text_file/reading_time.h"
#include "qel/platform/print.h"
#include "real_time_machine.h"

namespace line {
namespace {

// The program cannot go on without its line: it ends at once, its status the one for a line that
// cannot be used. The emulated machine and everything it holds go at exit.
void end_on_lost_line(const std::string& text) {
  print("\n  ERROR(%02d) %s\n", STATUS_HANDSHAKE_FAILED, text.c_str());
  std::exit(STATUS_HANDSHAKE_FAILED);
}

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
  if (!machine.start(setup, error)) {
    print("  ERROR(%02d) %s\n", STATUS_HANDSHAKE_FAILED, error.c_str());
    std::exit(STATUS_HANDSHAKE_FAILED);
  }
  machine.on_line_lost(end_on_lost_line);
  program_machine = &machine;
  text_file_while_reading(let_program_time_pass);
  return machine.pc();
}

}  // namespace

void use_program_machine() { pc::set_machine_provider(build_program_machine); }

}  // namespace line
