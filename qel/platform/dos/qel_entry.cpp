// QEL.EXE: the DOS run-time calls main with the command line from the PSP.
#include "qel/control/qel_main.h"

int main(int argc, char* argv[]) { return qel_main(argc, argv); }
