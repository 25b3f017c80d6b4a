// The hidden credits page, through the console double's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "qel/control/credits.h"
#include "qel/control/notice.h"
#include "qel/control/options.h"
#include "qel/control/status.h"
#include "qel/platform/doubles/platform_doubles.h"

namespace {

struct PageLine {
  int column;
  int row;
  uint8_t attribute;
  std::string text;
};

const PageLine page[] = {
    {20, 1, 0x5B, "Velmont Modem Software Downloader"},
    {33, 2, 0x4F, " Version 1.00 "},
    {8, 4, 0x0F, rights_notice},
    {8, 7, 0x0E, "Design, Coding, and the ubiquitous question 'WHY'      : "},
    {8, 9, 0x02, "System level coding and the obligitory answer 'BECAUSE': "},
    {8, 11, 0x0C, "Middle Management, vision, and focus provided by       : "},
    {2, 25, 0x0F, "Hit any key..."},
};

class CreditsTest : public ::testing::Test {
 protected:
  void SetUp() override { doubles::reset(); }
};

TEST_F(CreditsTest, PageStandsWhenTheKeyIsRead) {
  doubles::queue_keys("x", 3);
  EXPECT_EQ(parse_option("/uzd"), STATUS_DONE);
  EXPECT_EQ(doubles::unread_keys(), "");
  EXPECT_EQ(doubles::key_waiting_calls, 4);

  const doubles::Screen& shown = doubles::screen_at_key;
  int written_rows = 0;
  for (int row = 1; row <= doubles::screen_rows; ++row) written_rows += shown.row(row).empty() ? 0 : 1;
  EXPECT_EQ(written_rows, 7);
  for (const PageLine& line : page) {
    const std::string row = shown.row(line.row);
    EXPECT_EQ(row.substr(0, line.column - 1), std::string(line.column - 1, ' ')) << "row " << line.row;
    EXPECT_EQ(row.substr(line.column - 1, line.text.size()), line.text.substr(0, row.size() - (line.column - 1)))
        << "row " << line.row;
    EXPECT_LE(row.size(), 80u) << "row " << line.row;
    // The text, its trailing blank included, in the line's attribute; around it the black of the clear.
    const int end = line.column + static_cast<int>(std::max(line.text.size(), row.size() - (line.column - 1)));
    for (int column = line.column; column < end; ++column) {
      EXPECT_EQ(shown.cell(column, line.row).attribute, line.attribute) << "row " << line.row << " column " << column;
    }
    EXPECT_EQ(shown.cell(line.column - 1, line.row).attribute >> 4, 0) << "row " << line.row;
    EXPECT_EQ(shown.cell(end, line.row).attribute >> 4, 0) << "row " << line.row;
  }
  // The team behind each credit.
  for (int row : {7, 9, 11}) EXPECT_GT(shown.row(row).size(), 8 - 1 + 57u) << "row " << row;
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
