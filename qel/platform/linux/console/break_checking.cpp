#include "qel/platform/break_checking.h"

// Linux delivers Ctrl-C as a signal at any moment; there is no DOS break checking to switch.
void set_break_checking(bool) {}
