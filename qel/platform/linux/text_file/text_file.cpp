#include "qel/platform/text_file.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qel/platform/linux/text_file/reading_time.h"

// Text mode as on MS-DOS, so a script reads the same in both builds: a carriage return before a line
// feed is dropped and Ctrl-Z ends the file. A zero byte ends the text of its line: the rest of that
// line is skipped, so that the caller, which sees the text only up to the zero, still finds the line
// end and never runs the line on into the next one.
namespace {

const int end_of_file_mark = 0x1A;
std::FILE* open_file = nullptr;
bool ended = false;
bool skipping_after_zero = false;  // a zero byte came in the current line
bool line_has_text = false;        // the current line has given text in an earlier piece
void (*time_passes)() = nullptr;

// The next character in text mode, or EOF at the end of the file or Ctrl-Z.
int next_character() {
  int c = std::fgetc(open_file);
  if (c == EOF || c == end_of_file_mark) return EOF;
  if (c == '\r') {
    const int next = std::fgetc(open_file);
    if (next == '\n') return next;
    if (next != EOF) std::ungetc(next, open_file);
  }
  return c;
}

}  // namespace

void text_file_while_reading(void (*pass)()) { time_passes = pass; }

bool text_file_open(const char* name) {
  // Without blocking: a FIFO would wait here for a writer that may never come.
  const int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    std::fprintf(stderr, "qel: %s is not a regular file; the configuration script is not run\n", name);
    return false;
  }
  open_file = fdopen(descriptor, "rb");
  if (open_file == nullptr) {
    close(descriptor);
    return false;
  }
  ended = false;
  skipping_after_zero = false;
  line_has_text = false;
  return true;
}

bool text_file_read_line(char* buffer, uint16_t size) {
  // On the PC the timer runs while the disk is read; the program's time limits count on it.
  if (time_passes != nullptr) time_passes();
  uint16_t length = 0;
  uint16_t taken = 0;
  bool line_ended = false;
  while (!ended && taken + 1 < size) {
    const int c = next_character();
    if (c == EOF) {
      ended = true;
      break;
    }
    ++taken;
    if (c == '\n') {
      line_ended = true;
      break;
    }
    if (c == '\0') skipping_after_zero = true;
    if (!skipping_after_zero) buffer[length++] = static_cast<char>(c);
  }
  // A line's end follows its text; a line that had none (it began with a zero) reads as empty.
  if (line_ended && (!skipping_after_zero || line_has_text || length > 0)) buffer[length++] = '\n';
  buffer[length] = '\0';
  if (line_ended) {
    skipping_after_zero = false;
    line_has_text = false;
  } else if (length > 0) {
    line_has_text = true;
  }
  return taken > 0;
}

void text_file_close() {
  std::fclose(open_file);
  open_file = nullptr;
}
