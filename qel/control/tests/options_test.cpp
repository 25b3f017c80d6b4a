// The option grammar: each command line with the status it ends in, the settings it leaves and the
// lines it prints.
#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

#include "qel/control/options.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/control/usage.h"
#include "qel/platform/doubles/platform_doubles.h"

namespace {

// The rows below fill these fields by position, so a field added or moved here shifts the meaning
// of every row.
struct OptionCase {
  std::vector<std::string> arguments;
  // 2 is STATUS_CONTINUE, which a fully accepted list ends in, and 3 is STATUS_DONE, which ends
  // the run without an error.
  int16_t status;
  uint16_t port_base;
  // 5 is not a port that /C accepts. It is the value left once an /I option or an /A= option has
  // been handled, even a rejected one: /i=6 ends in error 11 with the IRQ still 3 but the port
  // already 5. A later /C sets it back to a real port.
  uint8_t com_port;
  uint8_t irq;
  // The bit rate divided by 100, so that 115200 fits in 16 bits as 1152. The divisor goes with it
  // as 1152 / rate_hundreds: 576 gives 2 and 96 gives 12.
  uint16_t rate_hundreds;
  uint8_t divisor;
  bool verbose;
  bool skip_prompt;
  std::string printed;  // what the run shows for the options: the message of the status they end in
};

// Runs the arguments as the entry point does: left to right, stopping at the first status other
// than STATUS_CONTINUE, whose message is then printed.
int16_t run_options(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const int16_t result = parse_option(argument.c_str());
    if (result != STATUS_CONTINUE) {
      print_status(result);
      return result;
    }
  }
  return STATUS_CONTINUE;
}

// Captures the usage text by printing it. The first reset drops earlier output, and the text is
// copied out before the second one, which keeps it from leaking into whatever runs next.
std::string usage_text() {
  doubles::reset();
  show_usage();
  const std::string text = doubles::standard_output;
  doubles::reset();
  return text;
}

// Several rows pin how little of a value is read. Two characters decide the bit rate: /b=960
// counts as 9600 and /b=11 as 115200, but /b=9 is rejected. One digit decides the port, so /c=12
// means port 1. An address keeps its last four hex digits, 12345 becoming 0x2345, and is stored
// digit by digit: /a=3g8 fails but leaves 0x3, while /a=g fails before changing anything.
std::vector<OptionCase> option_cases() {
  return {
      {{}, 2, 0x2F8, 2, 3, 576, 2, true, false, ""},
      {{"/b=96"}, 2, 0x2F8, 2, 3, 96, 12, true, false, ""},
      {{"/b=9600"}, 2, 0x2F8, 2, 3, 96, 12, true, false, ""},
      {{"/b=960"}, 2, 0x2F8, 2, 3, 96, 12, true, false, ""},
      {{"/B=19200"}, 2, 0x2F8, 2, 3, 192, 6, true, false, ""},
      {{"/b=38400"}, 2, 0x2F8, 2, 3, 384, 3, true, false, ""},
      {{"/b=115200"}, 2, 0x2F8, 2, 3, 1152, 1, true, false, ""},
      {{"/b=11"}, 2, 0x2F8, 2, 3, 1152, 1, true, false, ""},
      {{"/b=19200", "/b=57600"}, 2, 0x2F8, 2, 3, 576, 2, true, false, ""},
      {{"/b=9"}, 7, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(07) Unsupported bit rate\n"},
      {{"/b="}, 7, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(07) Unsupported bit rate\n"},
      {{"/b=1200"}, 7, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(07) Unsupported bit rate\n"},
      {{"/b9600"}, 8, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(08) Syntax error in /B\n"},
      {{"/b"}, 8, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(08) Syntax error in /B\n"},
      {{"/c=1"}, 2, 0x3F8, 1, 4, 576, 2, true, false, ""},
      {{"/C=3"}, 2, 0x3E8, 3, 4, 576, 2, true, false, ""},
      {{"/c=4"}, 2, 0x2E8, 4, 3, 576, 2, true, false, ""},
      {{"/c=12"}, 2, 0x3F8, 1, 4, 576, 2, true, false, ""},
      {{"/c=5"}, 9, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(09) Unsupported COM port\n"},
      {{"/c=0"}, 9, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(09) Unsupported COM port\n"},
      {{"/c="}, 9, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(09) Unsupported COM port\n"},
      {{"/c"}, 10, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(10) Syntax error in /C\n"},
      {{"/c:1"}, 10, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(10) Syntax error in /C\n"},
      {{"/i=7"}, 2, 0x2F8, 5, 7, 576, 2, true, false, ""},
      {{"/I=2"}, 2, 0x2F8, 5, 2, 576, 2, true, false, ""},
      {{"/i=5x"}, 2, 0x2F8, 5, 5, 576, 2, true, false, ""},
      {{"/i=6"}, 11, 0x2F8, 5, 3, 576, 2, true, false, "  ERROR(11) Unsupported IRQ number\n"},
      {{"/i="}, 11, 0x2F8, 5, 3, 576, 2, true, false, "  ERROR(11) Unsupported IRQ number\n"},
      {{"/i"}, 12, 0x2F8, 5, 3, 576, 2, true, false, "  ERROR(12) Syntax error in /I\n"},
      {{"/a=3e8"}, 2, 0x3E8, 5, 3, 576, 2, true, false, ""},
      {{"/A=3E8"}, 2, 0x3E8, 5, 3, 576, 2, true, false, ""},
      {{"/a=aBcD"}, 2, 0xABCD, 5, 3, 576, 2, true, false, ""},
      {{"/a=12345"}, 2, 0x2345, 5, 3, 576, 2, true, false, ""},
      {{"/a=0x3e8"}, 5, 0x0, 5, 3, 576, 2, true, false, "  ERROR(05) Non Hexidecimal number\n"},
      {{"/a=3g8"}, 5, 0x3, 5, 3, 576, 2, true, false, "  ERROR(05) Non Hexidecimal number\n"},
      {{"/a=g"}, 5, 0x2F8, 5, 3, 576, 2, true, false, "  ERROR(05) Non Hexidecimal number\n"},
      {{"/a="}, 2, 0x2F8, 5, 3, 576, 2, true, false, ""},
      {{"/a3e8"}, 6, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(06) Syntax error in /A\n"},
      {{"/q"}, 2, 0x2F8, 2, 3, 576, 2, false, false, ""},
      {{"/Q"}, 2, 0x2F8, 2, 3, 576, 2, false, false, ""},
      {{"/quiet"}, 2, 0x2F8, 2, 3, 576, 2, false, false, ""},
      {{"/p"}, 2, 0x2F8, 2, 3, 576, 2, true, true, ""},
      {{"/pause"}, 2, 0x2F8, 2, 3, 576, 2, true, true, ""},
      {{"c=1"}, 4, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(04) Unknown parameter in command line\n"},
      {{"/x"}, 4, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(04) Unknown parameter in command line\n"},
      {{"/"}, 4, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(04) Unknown parameter in command line\n"},
      {{""}, 4, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(04) Unknown parameter in command line\n"},
      {{"/u"}, 3, 0x2F8, 2, 3, 576, 2, true, false, " OK\n"},
      {{"/UX"}, 3, 0x2F8, 2, 3, 576, 2, true, false, " OK\n"},
      // Options apply in order, and /C sets the IRQ of its row.
      {{"/c=3", "/i=2"}, 2, 0x3E8, 5, 2, 576, 2, true, false, ""},
      {{"/i=2", "/c=3"}, 2, 0x3E8, 3, 4, 576, 2, true, false, ""},
      {{"/a=2e8", "/c=1"}, 2, 0x3F8, 1, 4, 576, 2, true, false, ""},
      // The first rejected option ends the processing: what follows is never applied.
      {{"/c=9", "/b=19200"}, 9, 0x2F8, 2, 3, 576, 2, true, false, "  ERROR(09) Unsupported COM port\n"},
      {{"/q", "/x", "/p"}, 4, 0x2F8, 2, 3, 576, 2, false, false, "  ERROR(04) Unknown parameter in command line\n"},
      {{"/?", "/q"}, 3, 0x2F8, 2, 3, 576, 2, true, false, usage_text() + " OK\n"},
  };
}

class OptionsTest : public ::testing::TestWithParam<OptionCase> {
 protected:
  // parse_option writes to the global settings and the output accumulates, so both are restored
  // before each row; otherwise one row's options would show up in the next.
  void SetUp() override {
    settings = default_settings;
    doubles::reset();
  }
};

// The settings are checked after rejected options too, because an option can change some of them
// before it fails. The output must match exactly, so a row with an empty text also proves that
// accepted options print nothing.
TEST_P(OptionsTest, EndsWithStatusAndSettings) {
  const OptionCase& expected = GetParam();
  EXPECT_EQ(run_options(expected.arguments), expected.status);
  EXPECT_EQ(settings.port_base, expected.port_base);
  EXPECT_EQ(settings.com_port, expected.com_port);
  EXPECT_EQ(settings.irq, expected.irq);
  EXPECT_EQ(settings.rate_hundreds, expected.rate_hundreds);
  EXPECT_EQ(settings.divisor, expected.divisor);
  EXPECT_EQ(settings.verbose, expected.verbose);
  EXPECT_EQ(settings.skip_prompt, expected.skip_prompt);
  EXPECT_EQ(doubles::standard_output, expected.printed);
}

// Test names must be unique and may hold only letters, digits and underscores. Other characters
// become x, which makes /c=1 and /c:1 look alike, so the index is what keeps names apart. The row
// at index 1 with /b=96 is named case1_xbx96.
std::string case_name(const ::testing::TestParamInfo<OptionCase>& info) {
  std::string name = "case" + std::to_string(info.index);
  for (const std::string& argument : info.param.arguments) {
    name += "_";
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char c : argument) name += std::isalnum(static_cast<unsigned char>(c)) ? c : 'x';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, OptionsTest, ::testing::ValuesIn(option_cases()), case_name);

// Spells the text out in full, because the /? row of the table takes its expectation from
// show_usage itself and would follow any change in wording. parse_option is called directly here,
// so the " OK" line that print_status adds in the table's row is absent.
TEST(UsageTest, QuestionMarkPrintsTheThirteenLines) {
  doubles::reset();
  EXPECT_EQ(parse_option("/?"), STATUS_DONE);
  EXPECT_EQ(doubles::standard_output,
            "Usage :\n\n"
            " qel [/c=n] [/i=n] [/a=n] [/b=n] [/?]\n"
            "      /c=n : Com Port where n = 1,2,3,4\n"
            "      /i=n : IRQ Number where n = 2,3,4,5,7\n"
            "      /a=n : Port Base Addr where n = Hex Address of Port\n"
            "      /b=n : Bit Rate Where n = 9600,19200,38400,57600,115200\n"
            "      /q   : Quiet switch for use with batch files\n"
            "      /?   : This message\n\n"
            "EXAMPLES   : The command to set QEL to com port 1 with a bit rate of 19200 :\n"
            "                  qel /c=1 /b=19200 <cr>\n\n"
            "             The command to set a custom port at com port 3 address but an\n"
            "             IRQ at 2 :\n"
            "                  qel /c=3 /i=2 <cr>\n\n");
}

}  // namespace
