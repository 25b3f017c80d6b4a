// The hidden credits page, through the console double's screen.
#include <gtest/gtest.h>

#include <string>

#include "qel/control/credits.h"
#include "qel/control/options.h"
#include "qel/control/status.h"
#include "qel/platform/doubles/platform_doubles.h"

namespace {

// The page as it stands on the screen when the key is read, row by row: the characters, and under
// them each cell's colours by a letter (M light cyan on magenta, R white on red, W white, Y yellow,
// G green, L light red, all on black; '.' the black of the cleared screen).
const char* const page_text[doubles::screen_rows] = {
    "                   Velmont Modem Software Downloader",
    "                                 Version 1.00",
    "",
    "       Copyright (c) Velmont. All rights reserved.",
    "",
    "",
    "       Design, Coding, and the ubiquitous question 'WHY'      : Firmware Team",
    "",
    "       System level coding and the obligitory answer 'BECAUSE': Systems Team",
    "",
    "       Middle Management, vision, and focus provided by       : Product Office",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    " Hit any key...",
};
const char* const page_colours[doubles::screen_rows] = {
    "...................MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "................................RRRRRRRRRRRRRR",
    "",
    ".......WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "",
    "",
    ".......YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY",
    "",
    ".......GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "",
    ".......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    ".WWWWWWWWWWWWWW",
};

char colour_letter(uint8_t attribute) {
  switch (attribute) {
    case 0x5B: return 'M';
    case 0x4F: return 'R';
    case 0x0F: return 'W';
    case 0x0E: return 'Y';
    case 0x02: return 'G';
    case 0x0C: return 'L';
    case 0x07: return '.';
    default: return '?';
  }
}

// The colours of one row up to its last cell that differs from the cleared screen.
std::string colours_of_row(const doubles::Screen& screen, int row) {
  std::string letters;
  for (int column = 1; column <= doubles::screen_columns; ++column)
    letters += colour_letter(screen.cell(column, row).attribute);
  return letters.substr(0, letters.find_last_not_of('.') + 1);
}

class CreditsTest : public ::testing::Test {
 protected:
  void SetUp() override { doubles::reset(); }
};

TEST_F(CreditsTest, PageStandsWhenTheKeyIsRead) {
  doubles::queue_keys("x", 3);
  EXPECT_EQ(parse_option("/uzd"), STATUS_DONE);
  EXPECT_EQ(doubles::unread_keys(), "");
  EXPECT_EQ(doubles::key_waiting_calls, 4);

  for (int row = 1; row <= doubles::screen_rows; ++row) {
    EXPECT_EQ(doubles::screen_at_key.row(row), page_text[row - 1]) << "row " << row;
    EXPECT_EQ(colours_of_row(doubles::screen_at_key, row), page_colours[row - 1]) << "row " << row;
  }
}

TEST_F(CreditsTest, ScreenIsGivenBackAfterTheKey) {
  doubles::queue_keys("x");
  show_credits("UZD=1");
  const auto& events = doubles::console_events;
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], "background 00");
  EXPECT_EQ(events[1], "clear");
  EXPECT_EQ(events[events.size() - 2], "restore mode");
  EXPECT_EQ(events.back(), "clear");
  EXPECT_EQ(doubles::screen.row(1), "");
  EXPECT_EQ(doubles::standard_output, "");
}

TEST_F(CreditsTest, KeyPressedBeforeThePageEndsIt) {
  doubles::queue_keys("q");
  show_credits("uZd");
  EXPECT_EQ(doubles::unread_keys(), "");
  EXPECT_EQ(doubles::screen_at_key.row(1).substr(19), "Velmont Modem Software Downloader");
}

TEST_F(CreditsTest, OtherTextsShowNothing) {
  for (const char* text : {"U", "u", "UZ", "UZX", "UXD", "ZD", ""}) {
    doubles::reset();
    doubles::queue_keys("k");
    EXPECT_EQ(show_credits(text), STATUS_DONE) << text;
    EXPECT_TRUE(doubles::console_events.empty()) << text;
    EXPECT_EQ(doubles::unread_keys(), "k") << text;
  }
}

}  // namespace
