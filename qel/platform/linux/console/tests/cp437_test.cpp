// Code page 437 on a UTF-8 terminal.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qel/platform/linux/console/cp437.h"

namespace {

TEST(Cp437Test, BlocksOfTheProgressBarAndOtherLandmarks) {
  EXPECT_STREQ(cp437_to_utf8(0xB0), "\u2591");  // light shade
  EXPECT_STREQ(cp437_to_utf8(0xDB), "\u2588");  // full block
  EXPECT_STREQ(cp437_to_utf8(0x80), "\u00C7");
  EXPECT_STREQ(cp437_to_utf8(0xC9), "\u2554");
  EXPECT_STREQ(cp437_to_utf8(0xE1), "\u00DF");
  EXPECT_STREQ(cp437_to_utf8(0xFF), "\u00A0");
}

TEST(Cp437Test, EveryUpperByteIsOneDistinctCharacter) {
  std::set<std::string> seen;
  // An int, since a uint8_t counter would wrap from 0xFF to 0 and never end the loop.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string utf8 = cp437_to_utf8(static_cast<uint8_t>(byte));
    ASSERT_GE(utf8.size(), 2u) << byte;
    ASSERT_LE(utf8.size(), 3u) << byte;
    // A lead byte announcing the length, then continuation bytes.
    const unsigned char lead = static_cast<unsigned char>(utf8[0]);
    // A two-byte sequence starts with the bits 110, a three-byte one with 1110: U+2591 is E2 96
    // 91, and E2 & F0 gives E0.
    EXPECT_EQ(utf8.size() == 2 ? (lead & 0xE0) == 0xC0 : (lead & 0xF0) == 0xE0, true) << byte;
    for (size_t i = 1; i < utf8.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(utf8[i]) & 0xC0, 0x80) << byte;
    seen.insert(utf8);
  }
  // 0x80 to 0xFF are 128 values; two bytes sharing a character would collapse in the set and leave
  // fewer.
  EXPECT_EQ(seen.size(), 128u);
}

}  // namespace
