// The arguments DOS hands a program: the command tail in its PSP, split at blanks.
#pragma once
#include <stdint.h>

const uint8_t COMMAND_LINE_MAX_ARGUMENTS = 64;

struct CommandLine {
  int count;  // with the program name first, as C programs count them
  char* arguments[COMMAND_LINE_MAX_ARGUMENTS + 1];
  char text[128];  // the tail (at most 127 bytes), each argument ended by a zero
};

// Splits the command tail at spaces and tabs; the program name is "QEL", as DOS 2 never told it.
void split_command_tail(const char* tail, uint8_t length, CommandLine& line);
