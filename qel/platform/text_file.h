// Reading a text file line by line, as the configuration script is read. One file is open at a time.
// Freestanding: the portable code includes this; each platform implements it.
#pragma once

#include <stdint.h>

// False when the file cannot be opened for reading.
bool text_file_open(const char* name);

// Reads the next line into `buffer`, through its line end, and ends the text with a zero byte, as fgets
// does: at most size - 1 characters, so a longer line comes in pieces, and the last line of a file may
// have no line end. Text mode: a carriage return before a line feed is dropped, so every line end reads
// as "\n", and Ctrl-Z ends the file. False at the end of the file, with nothing read.
bool text_file_read_line(char* buffer, uint16_t size);

void text_file_close();
