// Standard output through DOS handle 1, so that redirection works. Like the C library's text mode,
// every line feed goes out as carriage return and line feed.
#include "qel/platform/standard_output.h"

#include "qel/platform/dos/dos_services.h"

void standard_output_write(const char* bytes, uint16_t count) {
  static const char line_end[2] = {'\r', '\n'};
  uint16_t start = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (bytes[i] != '\n') continue;
    if (i > start) dos_write(STANDARD_OUTPUT, bytes + start, static_cast<uint16_t>(i - start));
    dos_write(STANDARD_OUTPUT, line_end, sizeof line_end);
    start = static_cast<uint16_t>(i + 1);
  }
  if (count > start) dos_write(STANDARD_OUTPUT, bytes + start, static_cast<uint16_t>(count - start));
}
