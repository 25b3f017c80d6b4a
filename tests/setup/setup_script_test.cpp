// scripts/setup as root on a machine where nothing is installed yet, with apt-get, dpkg-query and
// id replaced by small scripts: apt-get reports a held lock for its first calls, then notes what it
// was asked to install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/command.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// The owner's execute bit lets the script be started by name from PATH.
void write_program(const fs::path& path, const std::string& text) {
  std::ofstream(path) << "#!/bin/sh\n" << text;
  fs::permissions(path, fs::perms::owner_all);
}

// A file that does not exist reads as an empty string, which is what `installed` holds when no
// install got through.
std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct SetupRun {
  CommandResult result;
  std::string installed;  // the arguments of apt-get install
};

// Runs the setup script against stubs in a scratch directory of its own, so the count of apt-get
// calls starts at zero each time. The first `locked_calls` of those calls are refused.
SetupRun run_setup(const std::string& purpose, int locked_calls, const std::string& lock_wait) {
  ScratchDirectory scratch;
  const fs::path bin = scratch.path() / "bin";
  fs::create_directory(bin);
  const fs::path calls = scratch.path() / "calls";
  const fs::path installed = scratch.path() / "installed";
  write_program(bin / "id", "echo 0\n");
  write_program(bin / "dpkg-query", "exit 1\n");
  // Each call adds its line to the calls file before counting them, so with locked_calls 3 the
  // counts 1, 2 and 3 exit with 100 and the fourth call goes through; with 0 none is refused. An
  // install overwrites the file of noted arguments, so the last one is what stays.
  write_program(
      bin / "apt-get",
      "echo x >> '" + calls.string() +
          "'\n"
          "if [ $(wc -l < '" +
          calls.string() + "') -le " + std::to_string(locked_calls) +
          " ]; then\n"
          "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)' >&2\n"
          "  exit 100\nfi\n"
          "[ \"$1\" = install ] && echo \"$@\" > '" +
          installed.string() + "'\nexit 0\n");
  ChildOptions options;
  // The stubs come first in PATH and so hide the system's programs of the same names, while tools
  // such as wc are still found behind them.
  options.environment = {"PATH=" + bin.string() + ":/usr/bin:/bin", "SETUP_LOCK_WAIT=" + lock_wait,
                         "SETUP_LOCK_POLL=0.1"};
  SetupRun run;
  run.result = run_command({SETUP_SCRIPT, purpose}, options, 30);
  run.installed = read_file(installed);
  return run;
}

// Compares whole words, since a plain search would find bochs inside bochs-sdl or clang inside
// libclang-rt-dev.
bool has_word(const std::string& text, const std::string& word) {
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    if (w == word) return true;
  }
  return false;
}

TEST(SetupScript, EachPurposeInstallsWhatItNeeds) {
  struct Case {
    const char* purpose;
    std::vector<std::string> wanted;
    std::vector<std::string> not_wanted;
  };
  const Case cases[] = {
      {"demo", {"cmake", "g++", "make"}, {"libgtest-dev", "clang", "dosbox", "qemu-system-x86", "libbenchmark-dev"}},
      {"test",
       {"cmake", "g++", "libgtest-dev", "lintian", "clang", "libclang-rt-dev", "dosbox", "libbenchmark-dev", "man-db",
        "assimp-utils", "nlohmann-json3-dev", "qemu-system-x86", "bochs", "bochs-sdl", "nasm"},
       {"valgrind"}},
      {"bench", {"cmake", "libbenchmark-dev", "assimp-utils", "valgrind", "time"}, {}},
  };
  for (const Case& c : cases) {
    const SetupRun run = run_setup(c.purpose, 0, "5");
    EXPECT_EQ(run.result.exit_status, 0) << c.purpose << "\n" << run.result.output;
    for (const std::string& package : c.wanted)
      EXPECT_TRUE(has_word(run.installed, package)) << c.purpose << ": " << package;
    for (const std::string& package : c.not_wanted) {
      EXPECT_FALSE(has_word(run.installed, package)) << c.purpose << ": " << package;
    }
  }
  // A purpose the script does not know must end with status 2, distinct from the 1 of a lock held
  // too long.
  EXPECT_EQ(run_setup("everything", 0, "5").result.exit_status, 2);
}

TEST(SetupScript, WaitsForAHeldLockThenInstalls) {
  const SetupRun run = run_setup("demo", 3, "20");
  EXPECT_EQ(run.result.exit_status, 0) << run.result.output;
  EXPECT_NE(run.result.output.find("Waiting for another package manager to release the package lock (at most 20 s)"),
            std::string::npos)
      << run.result.output;
  EXPECT_TRUE(has_word(run.installed, "cmake")) << run.installed;
}

TEST(SetupScript, GivesUpOnALockHeldPastTheWaitAndSaysWhy) {
  // With 1000 refused calls against a wait of 1, the lock outlasts the wait: the script must end
  // by itself, pass on apt-get's own message about the holder and install nothing.
  const SetupRun run = run_setup("demo", 1000, "1");
  EXPECT_FALSE(run.result.timed_out);
  EXPECT_EQ(run.result.exit_status, 1) << run.result.output;
  EXPECT_NE(run.result.output.find("held by process 4242"), std::string::npos) << run.result.output;
  EXPECT_NE(run.result.output.find("still holds the package lock after 1 s"), std::string::npos) << run.result.output;
  EXPECT_EQ(run.installed, "");
}

}  // namespace
