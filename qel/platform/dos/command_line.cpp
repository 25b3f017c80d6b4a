#include "qel/platform/dos/command_line.h"

namespace {

const char program_name[] = "QEL";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void split_command_tail(const char* tail, uint8_t length, CommandLine& line) {
  // DOS ends the tail with a carriage return, which is not part of it.
  uint8_t end = 0;
  while (end < length && end < sizeof line.text - 1 && tail[end] != '\r') ++end;

  line.count = 0;
  line.arguments[line.count++] = const_cast<char*>(program_name);
  bool in_argument = false;
  for (uint8_t i = 0; i < end; ++i) {
    const char c = tail[i];
    const bool blank = is_blank(c);
    line.text[i] = blank ? '\0' : c;
    if (!blank && !in_argument && line.count < COMMAND_LINE_MAX_ARGUMENTS) {
      line.arguments[line.count++] = &line.text[i];
    }
    in_argument = !blank;
  }
  line.text[end] = '\0';
  line.arguments[line.count] = nullptr;
}
