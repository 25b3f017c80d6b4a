// The settings shown for confirmation, and the keys that answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qel/control/confirm_settings.h"
#include "qel/control/options.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/platform/doubles/platform_doubles.h"

namespace {

// The last line of the prompt. The tests expect a newline right after it in standard_output,
// because the echoed key is recorded among the console events instead.
const char prompt[] = "DOWNLOAD USING THESE SETTINGS? (Y/N) : ";

// Settings and doubles are globals that an earlier test may have changed, so both are reset before
// each test.
class ConfirmSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = default_settings;
    doubles::reset();
  }

  std::vector<std::string> echoes() const {
    std::vector<std::string> found;
    for (const std::string& event : doubles::console_events) {
      // A search backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (event.rfind("echo ", 0) == 0) found.push_back(event);
    }
    return found;
  }
};

TEST_F(ConfirmSettingsTest, ShowsTheDefaults) {
  doubles::queue_keys("y");
  EXPECT_EQ(confirm_settings(), STATUS_PROCEED);
  EXPECT_EQ(doubles::standard_output,
            "\n\nCurrent Settings :\n\n"
            "  COM Port   : 2\n"
            "  IRQ Number : 3\n"
            "  Base Addr  : 0x2F8\n"
            "  Bit Rate   : 57600 bps\n\n" +
                std::string(prompt) + "\n");
}

TEST_F(ConfirmSettingsTest, ShowsACustomPortAndAFastRate) {
  // The order matters: /c=3 sets the base address and IRQ of COM 3, then /i=2 replaces the IRQ and
  // turns the port into CUSTOM, while the base 0x3E8 stays.
  parse_option("/c=3");
  parse_option("/i=2");
  parse_option("/b=115200");
  doubles::queue_keys("Y");
  confirm_settings();
  EXPECT_NE(doubles::standard_output.find("  COM Port   : CUSTOM\n  IRQ Number : 2\n  Base Addr  : 0x3E8\n"
                                          "  Bit Rate   : 115200 bps\n\n"),
            std::string::npos);
}

// The base is padded with spaces, not zeros, so 8 shows as "0x  8".
TEST_F(ConfirmSettingsTest, ShowsASmallBaseInThreeColumns) {
  parse_option("/a=8");
  doubles::queue_keys("y");
  confirm_settings();
  EXPECT_NE(doubles::standard_output.find("  Base Addr  : 0x  8\n"), std::string::npos);
}

// The keys are queued as typed, and left_unread is what must remain in the queue after the answer.
struct AnswerCase {
  const char* keys;
  int16_t status;
  const char* echo;
  const char* left_unread;
};

class ConfirmAnswerTest : public ConfirmSettingsTest, public ::testing::WithParamInterface<AnswerCase> {};

// Only Y and N answer, in either case, and only they are echoed, in upper case.
TEST_P(ConfirmAnswerTest, AnswersWithTheFirstYOrN) {
  doubles::queue_keys(GetParam().keys);
  EXPECT_EQ(confirm_settings(), GetParam().status);
  // Comparing the whole list also proves that the ignored keys were not echoed.
  EXPECT_EQ(echoes(), std::vector<std::string>{GetParam().echo});
  EXPECT_EQ(doubles::unread_keys(), GetParam().left_unread);
  const std::string& output = doubles::standard_output;
  // sizeof prompt counts the terminating null, which makes room for the newline: the tail compared
  // is the prompt plus one character.
  EXPECT_EQ(output.substr(output.size() - sizeof prompt), std::string(prompt) + "\n");
}

// The fifth row skips CR, LF, x, the spaces, q and 1, and stops at y, so the N behind it stays
// unread. The last row skips Esc, [ and A before it takes n.
const AnswerCase answer_cases[] = {
    {"Y", STATUS_PROCEED, "echo Y", ""},
    {"y", STATUS_PROCEED, "echo Y", ""},
    {"N", STATUS_ABORTED, "echo N", ""},
    {"n", STATUS_ABORTED, "echo N", ""},
    {"\r\nx q1 yN", STATUS_PROCEED, "echo Y", "N"},
    {"\x1b[An", STATUS_ABORTED, "echo N", ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, ConfirmAnswerTest, ::testing::ValuesIn(answer_cases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           // Named by index, because the keys hold characters that a test name may
                           // not contain.
                           return "keys" + std::to_string(info.index);
                         });

}  // namespace
