// The usage text of /? (the hidden switches /P and /U are not in it).
#pragma once

#include <stdint.h>

// Prints the thirteen lines and returns STATUS_DONE.
int16_t show_usage();
