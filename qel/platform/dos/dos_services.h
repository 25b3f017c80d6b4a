// The DOS services the program uses, through int 21h.
#pragma once
#include <stdint.h>

const uint16_t STANDARD_OUTPUT = 1;

// Function 40h: writes through the handle, so that redirection of standard output works.
void dos_write(uint16_t handle, const char* data, uint16_t length);

// Functions 3Dh, 3Fh and 3Eh: open for reading, read, close. A read returns the bytes read (0 at
// the end of the file) or -1 on an error.
bool dos_open_for_reading(const char* path, uint16_t& handle);
int16_t dos_read(uint16_t handle, char* buffer, uint16_t length);
void dos_close(uint16_t handle);

// Function 33h subfunction 01h: extended break checking on or off.
void dos_set_break_checking(bool on);

// Function 06h: direct console output of one character, past redirection and break checks.
void dos_direct_console_output(uint8_t character);

// Function 25h: points a vector at a handler in the program's own segment (DS:DX), as for the
// Ctrl-Break and Ctrl-C hook at 23h, which DOS puts back by itself when the program ends.
void dos_set_vector_to_program(uint8_t number, uint16_t offset);

// Function 4Ch.
[[noreturn]] void dos_exit(uint8_t exit_status);
