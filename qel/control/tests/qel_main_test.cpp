// The program from its command line to its exit status, up to the point where the download begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qel/control/break_handler.h"
#include "qel/control/notice.h"
#include "qel/control/qel_main.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/control/usage.h"
#include "qel/images/crc16.h"
#include "qel/images/modem_code_storage.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/platform/memory.h"

namespace {

// The embedded modem code, with one bit flipped when a test damages it.
long damaged_byte = -1;

}  // namespace

// This far_byte serves the program under test: segment * 16 + offset indexes modem_code_image, so
// segment 0x1000 with offset 5 reads byte 65541. A damaged_byte of -1 matches no address and
// leaves the image intact.
uint8_t far_byte(uint16_t segment, uint16_t offset) {
  const long address = static_cast<long>(segment) * 16 + offset;
  return static_cast<uint8_t>(modem_code_image[address] ^ (address == damaged_byte ? 0x10 : 0));
}

namespace {

const std::string banner =
    "\nVelmont Modem Software Downloader\n" + std::string(rights_notice) + "\n\nValidation sequence started...\n";
const std::string corrupted = "  ERROR(30) Modem code is corrupted\nProgram terminated\n";

// Leaves its output in the doubles, so a caller must reset them again before a run.
std::string usage_text() {
  doubles::reset();
  show_usage();
  return doubles::standard_output;
}

class QelMainTest : public ::testing::Test {
 protected:
  // The accumulator is set back by hand because the program never does it: a second run in the
  // same process would otherwise go on from the first one's CRC and end with 30.
  void SetUp() override {
    usage = usage_text();
    doubles::reset();
    settings = default_settings;
    status = STATUS_CONTINUE;
    crc_accumulator = 0xFFFF;
    damaged_byte = -1;
  }

  // The name goes in before any pointer is taken, since an insertion may move the strings. The
  // closing null pointer is not counted: run({"/q", "/x"}) passes argc 3 and four pointers.
  int run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "qel");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    return qel_main(static_cast<int>(arguments.size()), argv.data());
  }

  std::string usage;
};

TEST_F(QelMainTest, RejectedOptionPrintsItsLineOnceAndIsTheExitStatus) {
  EXPECT_EQ(run({"/c=9", "/b=19200"}), 9);
  EXPECT_EQ(doubles::standard_output, "  ERROR(09) Unsupported COM port\n");
  // Still 2 because parsing stopped at /c=9; 19200 would need 115200 / 19200 = 6.
  EXPECT_EQ(settings.divisor, 2);
  EXPECT_EQ(doubles::break_checking_calls, (std::vector<bool>{false, true}));
  EXPECT_EQ(doubles::installed_break_handler, &break_handler);
}

TEST_F(QelMainTest, ErrorLinesShowInQuietMode) {
  EXPECT_EQ(run({"/q", "/x"}), 4);
  EXPECT_EQ(doubles::standard_output, "  ERROR(04) Unknown parameter in command line\n");
}

// The bad /c=9 after /? is never reached, or its error line would show.
TEST_F(QelMainTest, UsageEndsTheRunWithOk) {
  EXPECT_EQ(run({"/?", "/c=9"}), 3);
  EXPECT_EQ(doubles::standard_output, usage + " OK\n");
}

TEST_F(QelMainTest, CreditsEndTheRunWithOk) {
  // Queued beforehand because the credits wait for a key.
  doubles::queue_keys("k");
  EXPECT_EQ(run({"/UZD"}), 3);
  EXPECT_EQ(doubles::standard_output, " OK\n");
  EXPECT_EQ(doubles::screen_at_key.row(25), " Hit any key...");
}

// The x is neither yes nor no, so the question goes on waiting and takes the n; the x leaves no
// trace in standard output.
TEST_F(QelMainTest, AnsweringNoAbortsWithTheUsageText) {
  doubles::queue_keys("xn");
  EXPECT_EQ(run({}), 1);
  const std::string& output = doubles::standard_output;
  // 28 is the length of the "passed" line with its line end.
  EXPECT_EQ(output.substr(0, banner.size() + 28), banner + "Validation sequence passed!\n");
  EXPECT_NE(output.find("DOWNLOAD USING THESE SETTINGS? (Y/N) : \nDownload Aborted by User\n" + usage),
            std::string::npos);
  EXPECT_EQ(output.substr(output.size() - usage.size()), usage);
  EXPECT_EQ(doubles::break_checking_calls, (std::vector<bool>{false, true}));
}

TEST_F(QelMainTest, DamagedImageEndsEveryRunAtOnce) {
  // The address must lie within a chunk's length, because validation reads nothing outside the
  // chunks.
  damaged_byte = 200000;
  EXPECT_EQ(run({}), 30);
  EXPECT_EQ(doubles::standard_output, banner + corrupted);
  EXPECT_EQ(doubles::unread_keys(), "");
  // Break checking stays off: nothing runs after the message.
  EXPECT_EQ(doubles::break_checking_calls, (std::vector<bool>{false}));
}

// The check also runs when an option has ended the run, without the banner, and its 30 replaces
// the 3 or 9 as exit status. SetUp between the two runs clears damaged_byte, so it is set again.
TEST_F(QelMainTest, DamagedImageIsFoundAfterAnOptionEndedTheRun) {
  damaged_byte = 0;
  EXPECT_EQ(run({"/?"}), 30);
  EXPECT_EQ(doubles::standard_output, usage + " OK\n" + corrupted);

  SetUp();
  damaged_byte = 0;
  EXPECT_EQ(run({"/c=9"}), 30);
  EXPECT_EQ(doubles::standard_output, "  ERROR(09) Unsupported COM port\n" + corrupted);
}

TEST(BreakHandlerTest, DiscardsTheWaitingKeysAndLetsTheProgramGoOn) {
  doubles::reset();
  doubles::queue_keys("abc");
  EXPECT_NE(break_handler(), 0);
  EXPECT_EQ(doubles::unread_keys(), "");
  // The second call finds no keys waiting and must still return nonzero.
  EXPECT_NE(break_handler(), 0);
}

}  // namespace
