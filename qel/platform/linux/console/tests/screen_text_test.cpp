// What the program's bytes become on standard output: on a terminal or off it (a pipe, a log
// file), in a UTF-8 locale or another one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "qel/platform/linux/console/cp437.h"
#include "qel/platform/linux/console/screen_text.h"

namespace {

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The empty bar as the program draws it, then the first three blocks.
const std::string bar_start = "  " + repeated("\xB0", 50) + repeated("\b", 50) + repeated("\xDB", 3);

std::string translated(OutputKind kind, const std::string& bytes, bool byte_by_byte = false) {
  ScreenText text(kind);
  std::string out;
  if (byte_by_byte) {
    for (char byte : bytes) text.translate(&byte, 1, out);
  } else {
    text.translate(bytes.data(), bytes.size(), out);
  }
  text.flush(out);
  return out;
}

TEST(ScreenTextTest, TheProgressBarOnAndOffScreenInEitherLocale) {
  struct Case {
    OutputKind kind;
    std::string shown;
  };
  const Case cases[] = {
      {{true, true}, "  " + repeated("\u2591", 50) + repeated("\b", 50) + repeated("\u2588", 3)},
      {{true, false}, "  " + repeated(".", 50) + repeated("\b", 50) + "###"},
      {{false, true}, "  " + repeated("\u2588", 3)},
      {{false, false}, "  ###"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(translated(c.kind, bar_start), c.shown) << c.kind.terminal << c.kind.utf8;
    // The program writes the bar one character at a time.
    EXPECT_EQ(translated(c.kind, bar_start, true), c.shown) << c.kind.terminal << c.kind.utf8;
  }
}

TEST(ScreenTextTest, OffScreenOnlyAnEmptyBarTakenBackIsLeftOut) {
  const OutputKind pipe{false, false};
  // Shades that are not taken back, or only partly, are text like any other (a modem's reply).
  EXPECT_EQ(translated(pipe, "\xB0\xB0x"), "..x");
  EXPECT_EQ(translated(pipe, "\xB0\xB0\bx"), "..\bx");
  EXPECT_EQ(translated(pipe, "\xB0\xB0\b\b\xB0"), ".");
  EXPECT_EQ(translated(pipe, "a\bb\xB0"), "a\bb.");
  EXPECT_EQ(translated(pipe, "\xB0\b\b"), "\b");
}

// Unicode's own order: box drawing U+2500 to U+257F, block elements U+2580 to U+259F.
char expected_ascii(const std::string& utf8) {
  if (utf8.size() != 3) return '?';
  const unsigned code = ((utf8[0] & 0x0Fu) << 12) | ((utf8[1] & 0x3Fu) << 6) | (utf8[2] & 0x3Fu);
  if (code == 0x2500 || code == 0x2550) return '-';
  if (code == 0x2502 || code == 0x2551) return '|';
  if (code >= 0x2500 && code <= 0x257F) return '+';
  if (code == 0x2591 || code == 0x2592) return '.';
  if ((code >= 0x2580 && code <= 0x259F) || code == 0x25A0) return '#';
  return '?';
}

TEST(ScreenTextTest, AsciiStandsInForEveryUpperByteAsItsUnicodeCharacterSuggests) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(cp437_to_ascii(static_cast<uint8_t>(byte)), expected_ascii(cp437_to_utf8(static_cast<uint8_t>(byte))))
        << std::hex << byte;
  }
}

TEST(ScreenTextTest, TheLocaleDecidesAsTheCLibraryWould) {
  struct Case {
    const char* lc_all;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C", "C.UTF-8", false}, {"", "C.UTF-8", true},     {"", "", false},
      {"POSIX", "", false},    {"xx_YY.UTF-8", "", true}, {"xx_YY.ISO-8859-1", "C.UTF-8", false},
  };
  const char* saved_all = getenv("LC_ALL");
  const char* saved_lang = getenv("LANG");
  const std::string kept_all = saved_all ? saved_all : "";
  const std::string kept_lang = saved_lang ? saved_lang : "";
  unsetenv("LC_CTYPE");
  for (const Case& c : cases) {
    setenv("LC_ALL", c.lc_all, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(locale_is_utf8(), c.utf8) << "LC_ALL=" << c.lc_all << " LANG=" << c.lang;
  }
  saved_all ? setenv("LC_ALL", kept_all.c_str(), 1) : unsetenv("LC_ALL");
  saved_lang ? setenv("LANG", kept_lang.c_str(), 1) : unsetenv("LANG");
}

}  // namespace
