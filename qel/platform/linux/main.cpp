// The Linux qel: the portable program on a terminal, its hardware an emulated PC in real time.
#include "qel/control/qel_main.h"
#include "qel/platform/linux/line/program_machine.h"

int main(int argc, char** argv) {
  line::use_program_machine();
  return qel_main(argc, argv);
}
