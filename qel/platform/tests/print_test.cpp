// The formatter behind every line the program prints.
#include <gtest/gtest.h>

#include <string>

#include "qel/platform/doubles/platform_doubles.h"
#include "qel/platform/print.h"

namespace {

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override { doubles::reset(); }
  const std::string& output() const { return doubles::standard_output; }
};

TEST_F(PrintTest, TwoDigitCodesWithLeadingZero) {
  print("  ERROR(%02d) x\n", 4);
  print("%02d|%02d|%02d", 30, 123, -5);
  EXPECT_EQ(output(), "  ERROR(04) x\n30|123|-5");
}

TEST_F(PrintTest, WidthPadsWithBlanks) {
  print(":%2d|%2d|%2d|%5s|%3c", 2, 12, 123, "ab", 'z');
  EXPECT_EQ(output(), ": 2|12|123|   ab|  z");
}

TEST_F(PrintTest, HexInUpperCase) {
  print("0x%3X|0x%3X|0x%3X|%X|%X", 0x2F8u, 0x8u, 0xABCDu, 0u, 0xFFFFFFFFu);
  EXPECT_EQ(output(), "0x2F8|0x  8|0xABCD|0|FFFFFFFF");
}

TEST_F(PrintTest, LongNumbers) {
  print("%ld bps|%ld|%ld", 115200L, -2147483647L - 1, 0L);
  EXPECT_EQ(output(), "115200 bps|-2147483648|0");
}

TEST_F(PrintTest, TextCharactersAndPercent) {
  print("%s=%c 100%%", "rate", 'Y');
  EXPECT_EQ(output(), "rate=Y 100%");
}

// Longer than the formatter's buffer, and with code page 437 bytes passed through untouched.
TEST_F(PrintTest, LongTextArrivesWholeAndInOrder) {
  const std::string text(300, static_cast<char>(0xB0));
  print("%s|%s", text.c_str(), "end");
  EXPECT_EQ(output(), text + "|end");
}

TEST_F(PrintTest, UnknownConversionIsShownNotExecuted) {
  // Held apart from the call, so that the compiler's format check lets it through; a format that
  // is not a literal needs at least one argument under -Werror=format-security.
  const std::string unusual = "%q %s %";
  print(unusual.c_str(), "s");
  print_char('!');
  EXPECT_EQ(output(), "%q s !");
}

}  // namespace
