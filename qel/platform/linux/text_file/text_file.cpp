#include "qel/platform/text_file.h"

#include <cstdio>

namespace {

std::FILE* open_file = nullptr;

}  // namespace

bool text_file_open(const char* name) {
  open_file = std::fopen(name, "rb");
  return open_file != nullptr;
}

bool text_file_read_line(char* buffer, uint16_t size) {
  uint16_t length = 0;
  while (length + 1 < size) {
    int c = std::fgetc(open_file);
    if (c == EOF) break;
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
