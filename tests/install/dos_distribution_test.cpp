// The MS-DOS distribution folder and its zip: the program the build made, DOS names and DOS line
// ends, so that it can be copied to a PC as it is.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/command.h"
#include "tests/support/file_contents.h"

namespace fs = std::filesystem;

namespace {

// Splits at the first dot, so a second dot falls into the extension and fails the character check.
// README.TXT gives a base of 6 and an extension of 3; a name without a dot passes with an empty
// extension, while lower case fails.
bool is_dos_name(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  // Without a dot, npos + 1 wraps to 0 and substr would return the whole name as extension, hence
  // the separate case.
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  auto dos_characters = [](const std::string& part) {
    for (char c : part) {
      if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') {
        return false;
      }
    }
    return true;
  };
  return !base.empty() && base.size() <= 8 && extension.size() <= 3 && dos_characters(base) &&
         dos_characters(extension);
}

class DosDistribution : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test looks for a folder that
    // has no program.
    if (!HAVE_QEL_EXE) GTEST_SKIP() << "QEL.EXE is not built with this compiler";
  }
  const fs::path folder = QEL_DOS_DIST_DIR;
};

TEST_F(DosDistribution, HoldsTheBuiltProgramAndDosNamedTextFiles) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  // Comparing whole sets makes a stray extra file fail as well as a missing one.
  EXPECT_EQ(names, (std::set<std::string>{"QEL.EXE", "QMB.CFG", "README.TXT"}));
  for (const std::string& name : names) EXPECT_TRUE(is_dos_name(name)) << name;
  EXPECT_EQ(read_file(folder / "QEL.EXE"), read_file(BUILD_DIR "/bin/QEL.EXE"));
}

TEST_F(DosDistribution, TextFilesHaveDosLineEndsAndFitTheScreen) {
  for (const char* name : {"README.TXT", "QMB.CFG"}) {
    const std::string text = read_file(folder / name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    size_t line_start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r') {
        // At the last character, text[i + 1] is the string's terminating null, so a final lone
        // carriage return fails here without reading past the end.
        EXPECT_EQ(text[i + 1], '\n') << name << " at " << i;
      }
      if (text[i] != '\n') continue;
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << ": a bare line feed at " << i;
      // The difference counts the carriage return but not the line feed: 79 visible characters
      // from position 0 put the line feed at 80, which still passes.
      EXPECT_LE(i - line_start, 80u) << name << ": a line longer than the screen at " << line_start;
      line_start = i + 1;
    }
  }
  const std::string readme = read_file(folder / "README.TXT");
  EXPECT_NE(readme.find("80386"), std::string::npos);
  EXPECT_NE(readme.find("COM1 to COM4"), std::string::npos);
}

TEST_F(DosDistribution, ZipHoldsTheFolder) {
  const CommandResult listing = run_command({CMAKE_COMMAND, "-E", "tar", "tf", QEL_DOS_DIST_ZIP});
  ASSERT_EQ(listing.exit_status, 0) << listing.output;
  std::set<std::string> entries;
  std::istringstream lines(listing.output);
  for (std::string line; std::getline(lines, line);) entries.insert(line);
  // The folder has an entry of its own, and every file lies below it.
  EXPECT_EQ(entries, (std::set<std::string>{"QEL/", "QEL/QEL.EXE", "QEL/QMB.CFG", "QEL/README.TXT"}));
}

}  // namespace
