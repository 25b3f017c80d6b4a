// The Linux qel: the portable program on a terminal.
#include "qel/control/qel_main.h"

int main(int argc, char** argv) { return qel_main(argc, argv); }
