// Formatted text on standard output, shared by every build (the C library's printf is not there on
// MS-DOS). Understands %d, %X, %s, %c and %%, with a width, a leading-zero flag and an "l" for long
// arguments: "%02d", "%2d", "%3X", "%ld".
#pragma once

// Checked by the compiler like printf.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_char(char character);
