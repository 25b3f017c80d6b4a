/*
 * On a terminal translate converts each byte at once; otherwise it only counts light shades and
 * the backspaces after them, and flush turns the counts back into text. The counts outlive a call,
 * so a bar written one character at a time is still recognised, and flush has to follow the last
 * translate or shades at the very end are lost.
 */
#include "qel/platform/linux/console/screen_text.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "qel/platform/linux/console/cp437.h"

namespace {

const unsigned char light_shade = 0xB0;
const unsigned char backspace = 0x08;

const char* locale_name() {
  // In the C library's order of precedence; a variable set to nothing counts as unset.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "C";
}

}  // namespace

bool locale_is_utf8() {
  // Asked without leaving the locale set: the rest of the program runs in the "C" locale.
  const char* current = setlocale(LC_CTYPE, nullptr);
  // Copied, because the next setlocale call may overwrite the string returned here.
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  if (setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    setlocale(LC_CTYPE, previous.c_str());
  } else {
    // A locale that is named but not installed: its name says what the terminal expects.
    const char* name = locale_name();
    utf8 = strcasestr(name, "utf-8") != nullptr || strcasestr(name, "utf8") != nullptr;
  }
  return utf8;
}

void ScreenText::character(unsigned char byte, std::string& out) const {
  if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else if (kind_.utf8) {
    out += cp437_to_utf8(byte);
  } else {
    out += cp437_to_ascii(byte);
  }
}

void ScreenText::flush(std::string& out) {
  // Shades go first: one arriving after a backspace forces a flush, so two counts are enough to
  // keep the order.
  for (; held_shades_ > 0; --held_shades_) character(light_shade, out);
  for (; held_backspaces_ > 0; --held_backspaces_) character(backspace, out);
}

void ScreenText::translate(const char* bytes, size_t count, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (kind_.terminal) {
      character(byte, out);
    } else if (byte == light_shade) {
      if (held_backspaces_ > 0) flush(out);
      ++held_shades_;
    } else if (byte == backspace && held_shades_ > held_backspaces_) {
      // With 2 shades held, the second backspace makes the counts equal and both drop to 0; a
      // third is then written as text.
      if (++held_backspaces_ == held_shades_) held_shades_ = held_backspaces_ = 0;
    } else {
      flush(out);
      character(byte, out);
    }
  }
}
