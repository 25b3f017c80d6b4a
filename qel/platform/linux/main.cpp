// The Linux qel: the portable program on a terminal, its hardware an emulated PC in real time.
#include <signal.h>

#include "qel/control/qel_main.h"
#include "qel/platform/linux/line/program_machine.h"

int main(int argc, char** argv) {
  // A reader of the output that goes away must not end a download halfway: writes just fail.
  signal(SIGPIPE, SIG_IGN);
  line::use_program_machine();
  return qel_main(argc, argv);
}
