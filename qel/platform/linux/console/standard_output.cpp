#include "qel/platform/standard_output.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "cp437.h"

namespace {

// Straight to the file descriptor, never through a stdio buffer: the text reaches a terminal at
// once and stays in the order in which the console and the formatter wrote it.
void write_all(const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a closed or failing output must not stop the download
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
}

}  // namespace

// The program writes code page 437; it is shown as UTF-8.
void standard_output_write(const char* bytes, uint16_t count) {
  char translated[256];
  size_t used = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    const char* utf8 = byte < 0x80 ? nullptr : cp437_to_utf8(byte);
    const size_t length = utf8 == nullptr ? 1 : strlen(utf8);
    if (used + length > sizeof translated) {
      write_all(translated, used);
      used = 0;
    }
    if (utf8 == nullptr) {
      translated[used] = bytes[i];
    } else {
      memcpy(translated + used, utf8, length);
    }
    used += length;
  }
  write_all(translated, used);
}
