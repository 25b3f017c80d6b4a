#include "qel/platform/text_file.h"

#include <cstdio>

// Text mode as on MS-DOS, so a script reads the same in both builds: a carriage return before a line
// feed is dropped and Ctrl-Z ends the file.
namespace {

const int end_of_file_mark = 0x1A;
std::FILE* open_file = nullptr;
bool ended = false;

}  // namespace

bool text_file_open(const char* name) {
  open_file = std::fopen(name, "rb");
  ended = false;
  return open_file != nullptr;
}

bool text_file_read_line(char* buffer, uint16_t size) {
  uint16_t length = 0;
  while (!ended && length + 1 < size) {
    int c = std::fgetc(open_file);
    if (c == EOF || c == end_of_file_mark) {
      ended = true;
      break;
    }
    if (c == '\r') {
      const int next = std::fgetc(open_file);
      if (next == '\n') {
        c = next;
      } else if (next != EOF) {
        std::ungetc(next, open_file);
      }
    }
    buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return length > 0;
}

void text_file_close() {
  std::fclose(open_file);
  open_file = nullptr;
}
