#include "qel/platform/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace {

// Every read as the caller sees it: the text up to its terminating zero.
std::vector<std::string> read_all(const std::string& content, uint16_t size) {
  const ScratchDirectory scratch;
  const std::string path = (scratch.path() / "qmb.cfg").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
  EXPECT_TRUE(text_file_open(path.c_str()));
  std::vector<std::string> reads;
  std::vector<char> buffer(size, 'x');
  while (text_file_read_line(buffer.data(), size)) reads.emplace_back(buffer.data());
  text_file_close();
  return reads;
}

using Reads = std::vector<std::string>;

TEST(TextFile, ReadsLinesThroughTheirEnds) { EXPECT_EQ(read_all("AT&F\nAT&W\n", 80), (Reads{"AT&F\n", "AT&W\n"})); }

TEST(TextFile, CarriageReturnLineFeedReadsAsLineFeed) {
  EXPECT_EQ(read_all("AT&F\r\nAT\rZ\r\n", 80), (Reads{"AT&F\n", "AT\rZ\n"}));
}

TEST(TextFile, LongLineComesInPiecesAndLastLineMayLackItsEnd) {
  EXPECT_EQ(read_all("abcdefg\nxy", 4), (Reads{"abc", "def", "g\n", "xy"}));
}

TEST(TextFile, CtrlZEndsTheFile) { EXPECT_EQ(read_all("AT&F\nAT\x1a&W\n", 80), (Reads{"AT&F\n", "AT"})); }

TEST(TextFile, EmptyFileHasNoLines) { EXPECT_TRUE(read_all("", 80).empty()); }

TEST(TextFile, LineStartingWithZeroByteStillCountsAsRead) {
  EXPECT_EQ(read_all(std::string("\0AT\nB\n", 6), 80), (Reads{"", "B\n"}));
}

TEST(TextFile, AZeroByteEndsTheTextOfItsLineAndTheLineStillEnds) {
  // The caller sees a read only up to its zero: "AT" without its end would run on into "ATZ".
  EXPECT_EQ(read_all(std::string("AT\0X\nATZ\n", 9), 80), (Reads{"AT\n", "ATZ\n"}));
  EXPECT_EQ(read_all(std::string("ab\0cdefgh\nxy\n", 13), 4), (Reads{"ab", "", "", "\n", "xy\n"}));
  EXPECT_EQ(read_all(std::string("\0\0\0\0\0\n", 6), 4), (Reads{"", ""}));
}

TEST(TextFile, MissingFileDoesNotOpen) { EXPECT_FALSE(text_file_open("/nonexistent/qmb.cfg")); }

TEST(TextFile, OnlyARegularFileOpensAndTheRefusalIsSaid) {
  const ScratchDirectory scratch;
  const std::string fifo = (scratch.path() / "qmb.cfg").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO without a writer would block the opening for ever; a directory and a device read no lines.
  for (const std::string& path : {fifo, scratch.path().string(), std::string("/dev/zero")}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(text_file_open(path.c_str())) << path;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "qel: " + path + " is not a regular file; the configuration script is not run\n");
  }
}

}  // namespace
