// Every status code's printed text.
#include <gtest/gtest.h>

#include <string>

#include "qel/control/exit_status.h"
#include "qel/control/status.h"
#include "qel/control/usage.h"
#include "qel/platform/doubles/platform_doubles.h"

namespace {

// One code and the exact output expected for it; the code is signed so that negative values can be
// tried too.
struct MessageCase {
  int16_t code;
  const char* text;
};

// The number in this text is fixed: code 17 or -1 also prints 31, not itself. Unlike the known
// messages it ends with two line ends.
const char unknown[] = "  ERROR(31) Unknown message encountered\n\n";

// Known codes come first, then the gaps between them (17 and 19), the values just past the last
// known one, and the extremes. Code 1 is left out because the usage text follows its message; it
// has a test of its own below.
const MessageCase message_cases[] = {
    {3, " OK\n"},
    {4, "  ERROR(04) Unknown parameter in command line\n"},
    {5, "  ERROR(05) Non Hexidecimal number\n"},
    {6, "  ERROR(06) Syntax error in /A\n"},
    {7, "  ERROR(07) Unsupported bit rate\n"},
    {8, "  ERROR(08) Syntax error in /B\n"},
    {9, "  ERROR(09) Unsupported COM port\n"},
    {10, "  ERROR(10) Syntax error in /C\n"},
    {11, "  ERROR(11) Unsupported IRQ number\n"},
    {12, "  ERROR(12) Syntax error in /I\n"},
    {13, "  ERROR(13) Modem not responding\n"},
    {14, "  Handshake complete\n"},
    {15, "  ERROR(15) Handshake failed\n"},
    {16, "  ERROR(16) Modem platform not compatible with QEL\n"},
    {18, "  ERROR(18) Modem target country not compatible with QEL\n"},
    {20, "  Modem reports successful download!\n"},
    {21, "  Erasing *FLASH* memory\n"},
    {22, "  Erasure complete!\n"},
    {23, "  Looking for modem\n"},
    {24, "  ERROR(24) Modem reports bad line checksum\n"},
    {25, "  ERROR(25) Modem reports bad CRC\n"},
    {26, "  ERROR(26) Modem reports inter-gap timeout\n"},
    {27, "  ERROR(27) Modem reports block erase error\n"},
    {28, "  ERROR(28) Modem reports write error\n"},
    {29, "  ERROR(29) Modem reports bad programming voltage\n"},
    {30, "  ERROR(30) Modem code is corrupted\nProgram terminated\n"},
    {0, unknown},
    {2, unknown},
    {17, unknown},
    {19, unknown},
    {31, unknown},
    {32, unknown},
    {33, unknown},
    {255, unknown},
    {-1, unknown},
    {-32768, unknown},
};

class StatusMessageTest : public ::testing::TestWithParam<MessageCase> {};

// The reset makes the comparison cover this one message alone, so extra output before or after it
// fails too.
TEST_P(StatusMessageTest, PrintsItsText) {
  doubles::reset();
  print_status(GetParam().code);
  EXPECT_EQ(doubles::standard_output, GetParam().text);
}

// GoogleTest allows no minus sign in a test name, so -1 becomes "minus1". Negating is done in int,
// where 32768 fits; it would not fit in int16_t.
std::string code_name(const ::testing::TestParamInfo<MessageCase>& info) {
  const int code = info.param.code;
  return code < 0 ? "minus" + std::to_string(-code) : std::to_string(code);
}

// The names come from the codes alone, so a code may stand in the table only once: GoogleTest
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Codes, StatusMessageTest, ::testing::ValuesIn(message_cases), code_name);

// The expected usage text is captured from show_usage itself, so rewording it does not break this
// test. The second reset keeps that capture out of the output being compared.
TEST(StatusMessageTest, AbortedIsFollowedByTheUsageText) {
  doubles::reset();
  show_usage();
  const std::string usage = doubles::standard_output;
  doubles::reset();
  print_status(STATUS_ABORTED);
  EXPECT_EQ(doubles::standard_output, "Download Aborted by User\n" + usage);
}

}  // namespace

namespace {

// The status is 16 bits wide so that a value beyond one byte, such as 256, can be tried.
struct ExitCase {
  int16_t status;
  int exit_status;
};

class ExitStatusTest : public ::testing::TestWithParam<ExitCase> {};

// 20 becomes 0, while 0 and 256 become 31; the other listed statuses pass through unchanged. An
// exit status keeps only its low byte, and 256 & 0xFF is 0.
TEST_P(ExitStatusTest, FollowsTheFinalStatus) { EXPECT_EQ(exit_status_of(GetParam().status), GetParam().exit_status); }

// Only a successful download exits with 0; a report byte 0 (or any code whose low byte is 0) would
// otherwise pass for one.
const ExitCase exit_cases[] = {
    {20, 0}, {1, 1}, {3, 3}, {9, 9}, {13, 13}, {25, 25}, {30, 30}, {32, 32}, {255, 255}, {0, 31}, {256, 31},
};

INSTANTIATE_TEST_SUITE_P(Statuses, ExitStatusTest, ::testing::ValuesIn(exit_cases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                           // No sign handling is needed here as long as the statuses listed are
                           // not negative.
                           return "status" + std::to_string(info.param.status);
                         });

}  // namespace
