#include "qel/platform/dos/command_line.h"

namespace {

const char program_name[] = "QEL";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void split_command_tail(const char* tail, uint8_t length, CommandLine& line) {
  // DOS ends the tail with a carriage return, which is not part of it.
  if (length > sizeof line.text - 1) length = sizeof line.text - 1;
  line.count = 0;
  line.arguments[line.count++] = const_cast<char*>(program_name);
  bool in_argument = false;
  for (uint8_t i = 0; i < length && tail[i] != '\r'; ++i) {
    const char c = tail[i];
    if (is_blank(c)) {
      line.text[i] = '\0';
      in_argument = false;
      continue;
    }
    line.text[i] = c;
    if (!in_argument && line.count < COMMAND_LINE_MAX_ARGUMENTS) {
      line.arguments[line.count++] = &line.text[i];
    }
    in_argument = true;
  }
  // Terminate the last argument wherever the tail ended.
  uint8_t end = 0;
  while (end < length && tail[end] != '\r') ++end;
  line.text[end] = '\0';
  line.arguments[line.count] = nullptr;
}
