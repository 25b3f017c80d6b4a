#include "qel/platform/dos/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& tail) {
  CommandLine line;
  split_command_tail(tail.data(), static_cast<uint8_t>(tail.size()), line);
  std::vector<std::string> arguments(line.arguments, line.arguments + line.count);
  EXPECT_EQ(line.arguments[line.count], nullptr);
  return arguments;
}

TEST(DosCommandLine, SplitsTheTailAtBlanksWithTheProgramNameFirst) {
  const struct {
    std::string tail;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {"QEL"}},
      {"\r", {"QEL"}},
      {" /c=1 /B=115200\r", {"QEL", "/c=1", "/B=115200"}},
      {"\t/q  \t /p\r", {"QEL", "/q", "/p"}},
      {"/a=3e8", {"QEL", "/a=3e8"}},  // no carriage return: the length alone ends it
      {"/x\rjunk after the end", {"QEL", "/x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.tail), c.arguments) << c.tail;
}

TEST(DosCommandLine, KeepsTheLongestTailAndCapsTheArgumentCount) {
  std::string tail;
  for (int i = 0; i < 63; ++i) tail += "a ";  // 126 bytes, 63 arguments
  tail += "b";
  CommandLine line;
  split_command_tail(tail.data(), static_cast<uint8_t>(tail.size()), line);
  ASSERT_EQ(line.count, COMMAND_LINE_MAX_ARGUMENTS);
  EXPECT_STREQ(line.arguments[COMMAND_LINE_MAX_ARGUMENTS - 1], "a");
  EXPECT_EQ(line.arguments[line.count], nullptr);
}

}  // namespace
