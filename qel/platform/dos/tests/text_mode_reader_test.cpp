#include "qel/platform/dos/text_mode_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The raw file, handed out a few bytes per read so that line ends straddle the reads.
std::string file_bytes;
size_t file_position;
uint16_t read_size;

int16_t read_file(char* buffer, uint16_t size) {
  uint16_t count = 0;
  while (count < size && count < read_size && file_position < file_bytes.size()) {
    buffer[count++] = file_bytes[file_position++];
  }
  return static_cast<int16_t>(count);
}

std::vector<std::string> read_lines(const std::string& bytes, uint16_t line_size, uint16_t chunk) {
  file_bytes = bytes;
  file_position = 0;
  read_size = chunk;
  TextModeReader reader;
  text_mode_reader_start(reader, read_file);
  std::vector<std::string> lines;
  char line[80];
  while (text_mode_read_line(reader, line, line_size)) lines.push_back(line);
  EXPECT_FALSE(text_mode_read_line(reader, line, line_size)) << "the end stays the end";
  return lines;
}

TEST(DosTextModeReader, ReadsLinesAsTheCLibraryDoesInTextMode) {
  const struct {
    std::string bytes;
    uint16_t line_size;
    std::vector<std::string> lines;
  } cases[] = {
      {"AT&F\r\nAT&W\r\n", 80, {"AT&F\n", "AT&W\n"}},
      {"AT&F\nAT&W", 80, {"AT&F\n", "AT&W"}},
      {"", 80, {}},
      {"ATZ\r\n\x1A"
       "after the end\r\n",
       80,
       {"ATZ\n"}},
      {"AT\rZ\r\r\n", 80, {"AT\rZ\r\n"}},  // a lone carriage return is kept
      {"ABCDEFG\r\n", 4, {"ABC", "DEF", "G\n"}},
      {"ABC\r\nD", 4, {"ABC", "\n", "D"}},
      {"\r", 80, {"\r"}},
  };
  for (const auto& c : cases) {
    for (uint16_t chunk : {1, 2, 3, 128}) {
      EXPECT_EQ(read_lines(c.bytes, c.line_size, chunk), c.lines) << "read size " << chunk;
    }
  }
}

TEST(DosTextModeReader, AReadErrorEndsTheFile) {
  TextModeReader reader;
  text_mode_reader_start(reader, [](char*, uint16_t) -> int16_t { return -1; });
  char line[80];
  EXPECT_FALSE(text_mode_read_line(reader, line, sizeof line));
  EXPECT_STREQ(line, "");
}

}  // namespace
