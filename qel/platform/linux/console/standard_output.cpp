#include "qel/platform/standard_output.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "qel/platform/linux/console/screen_text.h"
#include "qel/platform/linux/process/terminal.h"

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

void flush_held_text();

ScreenText& screen_text() {
  static ScreenText text = [] {
    atexit(flush_held_text);
    return ScreenText(OutputKind{output_is_terminal(), locale_is_utf8()});
  }();
  return text;
}

void flush_held_text() {
  std::string out;
  screen_text().flush(out);
  write_all(out.data(), out.size());
}

}  // namespace

// The program writes code page 437; it is shown as UTF-8, or as ASCII in another locale.
void standard_output_write(const char* bytes, uint16_t count) {
  std::string out;
  screen_text().translate(bytes, count, out);
  write_all(out.data(), out.size());
}
