// Lines of a text file under the C library's text-mode rules on MS-DOS: carriage return and line
// feed read as one line feed, and Ctrl-Z ends the file. Works on any source of raw bytes.
#pragma once
#include <stdint.h>

// Fills the buffer with the next raw bytes: the count read, 0 at the end, negative on an error.
using RawBytesSource = int16_t (*)(char* buffer, uint16_t size);

struct TextModeReader {
  RawBytesSource source;
  char buffer[128];
  uint16_t position;
  uint16_t count;
  int16_t held_back;  // one byte read ahead after a carriage return, or -1
  bool ended;
};

void text_mode_reader_start(TextModeReader& reader, RawBytesSource source);

// As fgets: at most size - 1 characters, through the first line feed, then a zero byte. False at
// the end of the file with nothing read.
bool text_mode_read_line(TextModeReader& reader, char* line, uint16_t size);
