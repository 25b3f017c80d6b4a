// Code page 437, the PC's character set, shown on a UTF-8 terminal or, in any other locale, as ASCII.
#pragma once

#include <stdint.h>

// The UTF-8 form of a byte from 0x80 to 0xFF; bytes below 0x80 are ASCII and stand for themselves.
const char* cp437_to_utf8(uint8_t byte);

// The nearest ASCII character of a byte from 0x80 to 0xFF: shades '.', blocks '#', box lines '-'
// and '|', their corners and crossings '+'; '?' for letters and signs ASCII does not have.
char cp437_to_ascii(uint8_t byte);
