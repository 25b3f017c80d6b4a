// The Linux qel: the portable program on a terminal, its hardware an emulated PC in real time.
#include <fcntl.h>

#include "qel/codes/status_codes.h"
#include "qel/control/qel_main.h"
#include "qel/platform/linux/process/endings.h"
#include "qel/platform/linux/process/terminal.h"
#include "qel/platform/linux/realtime/program_machine.h"
#include "qel/platform/print.h"

namespace {

// A closed standard descriptor would be the next one opened: the line would become standard output
// and the screen's text would go to the modem.
void open_closed_standard_descriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor)
    if (fcntl(descriptor, F_GETFD) < 0) open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
}

}  // namespace

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  process::take_signals();
  realtime::use_program_machine();
  // Keys are the program's from the start, as on a PC: one typed the moment the prompt appears is
  // neither echoed by the terminal nor held back for a line end.
  terminal_raw_input();
  try {
    return qel_main(argc, argv);
  } catch (const realtime::LineUnusable& unusable) {
    // The program cannot go on without its line: the run ends here, with the status of a line
    // that cannot be used; the machine and everything it holds go at exit.
    print("%s  ERROR(%02d) %s\n", unusable.during_output ? "\n" : "", STATUS_HANDSHAKE_FAILED, unusable.text.c_str());
    return STATUS_HANDSHAKE_FAILED;
  }
}
