// The Linux qel: the portable program on a terminal, its hardware an emulated PC in real time.
#include <fcntl.h>
#include <signal.h>

#include "qel/control/qel_main.h"
#include "qel/platform/linux/console/terminal.h"
#include "qel/platform/linux/line/program_machine.h"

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
  // A reader of the output that goes away must not end a download halfway: writes just fail.
  signal(SIGPIPE, SIG_IGN);
  line::use_program_machine();
  // Keys are the program's from the start, as on a PC: one typed the moment the prompt appears is
  // neither echoed by the terminal nor held back for a line end.
  terminal_raw_input();
  return qel_main(argc, argv);
}
