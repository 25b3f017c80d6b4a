// The program's standard output, below the formatter: bytes in the order they are written.
// MS-DOS writes them to handle 1; Linux to file descriptor 1, showing code page 437 as UTF-8.
#pragma once

#include <stdint.h>

void standard_output_write(const char* bytes, uint16_t count);
