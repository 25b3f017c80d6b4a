// What the program's code page 437 bytes become on standard output: UTF-8 or ASCII by the
// locale, and off-screen (a pipe, a file) the progress bar as the blocks that fill it.
#pragma once

#include <stddef.h>
#include <string>

struct OutputKind {
  bool terminal = true;  // standard output is a terminal
  bool utf8 = true;      // the locale's character set is UTF-8
};

// The locale's character set as the C library would choose it from LC_ALL, LC_CTYPE and LANG.
bool locale_is_utf8();

class ScreenText {
 public:
  explicit ScreenText(OutputKind kind) : kind_(kind) {}

  // Appends what the bytes become. Off-screen a run of light shades is held back: taken back by
  // as many backspaces it is the empty bar drawn for a screen, and neither is written.
  void translate(const char* bytes, size_t count, std::string& out);
  // Appends what is still held back.
  void flush(std::string& out);

 private:
  void character(unsigned char byte, std::string& out) const;

  OutputKind kind_;
  size_t held_shades_ = 0;
  size_t held_backspaces_ = 0;
};
