// `cmake --install` into a temporary prefix: every program and manual page lands where a user
// looks for it, and each installed program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/command.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// The install runs once for the whole suite, and the tests share its prefix and result through
// static members, so a test must leave the prefix as it found it.
class InstalledPrefix : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This has to come first, because prefix() dereferences scratch_.
    scratch_ = new ScratchDirectory;
    // The result is only stored here; SetUp checks it before each test.
    install_ = run_command({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix().string()});
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  // A fatal failure here keeps the test body from running, so a failed install shows its own
  // output instead of a row of missing files.
  void SetUp() override { ASSERT_EQ(install_.exit_status, 0) << install_.output; }

  static fs::path prefix() { return scratch_->path() / "prefix"; }
  static fs::path scratch() { return scratch_->path(); }

 private:
  static ScratchDirectory* scratch_;
  static CommandResult install_;
};

ScratchDirectory* InstalledPrefix::scratch_ = nullptr;
CommandResult InstalledPrefix::install_;

TEST_F(InstalledPrefix, ProgramsAndManualPagesAreWhereUsersLook) {
  for (const char* program : {"qel", "brevo", "modem-sim"}) {
    const fs::path binary = prefix() / "bin" / program;
    EXPECT_TRUE(fs::exists(binary)) << binary;
    // The execute bit for others shows that users besides the one who installed can run the
    // program.
    EXPECT_TRUE((fs::status(binary).permissions() & fs::perms::others_exec) != fs::perms::none) << binary;
    EXPECT_TRUE(fs::exists(prefix() / "share/man/man1" / (std::string(program) + ".1.gz"))) << program;
  }
  EXPECT_TRUE(fs::exists(prefix() / "share/doc/velmont-tools/README.md"));
}

TEST_F(InstalledPrefix, MsDosFolderComesAlong) {
  if (!HAVE_QEL_EXE) GTEST_SKIP() << "QEL.EXE is not built with this compiler";
  const fs::path dos = prefix() / "share/velmont-tools/dos";
  for (const char* name : {"QEL.EXE", "QMB.CFG", "README.TXT"}) EXPECT_TRUE(fs::exists(dos / name)) << name;
  EXPECT_EQ(read_file(dos / "QEL.EXE"), read_file(fs::path(BUILD_DIR) / "bin/QEL.EXE"));
}

TEST_F(InstalledPrefix, QelShowsItsUsage) {
  const CommandResult run = run_command({(prefix() / "bin/qel").string(), "/?"});
  // Status 3 is what qel returns after showing its usage, so here it means success.
  EXPECT_EQ(run.exit_status, 3) << run.output;
  EXPECT_NE(run.output.find(" qel [/c=n] [/i=n] [/a=n] [/b=n] [/?]"), std::string::npos) << run.output;
}

TEST_F(InstalledPrefix, BrevoConvertsWithAPrefix) {
  // Written beside the prefix, not in it, to keep the installed tree unchanged.
  const fs::path output = scratch() / "cube.lwo";
  const CommandResult run =
      run_command({(prefix() / "bin/brevo").string(), SOURCE_DIR "/samples/cube.iob", output.string(), "Wood_"});
  EXPECT_EQ(run.exit_status, 0) << run.output;
  const std::string lwob = read_file(output);
  // An IFF file starts with FORM and a four-byte length, which puts the form type at offset 8.
  EXPECT_EQ(lwob.substr(0, 4), "FORM");
  EXPECT_EQ(lwob.substr(8, 4), "LWOB");
  EXPECT_NE(lwob.find("Wood_Cube"), std::string::npos);
}

TEST_F(InstalledPrefix, ModemSimShowsItsOptions) {
  const CommandResult run = run_command({(prefix() / "bin/modem-sim").string(), "--help"});
  EXPECT_EQ(run.exit_status, 0) << run.output;
  // rfind with position 0 can match only at the very start, so nothing may be printed before the
  // usage.
  EXPECT_EQ(run.output.rfind("Usage: modem-sim", 0), 0u) << run.output;
}

TEST_F(InstalledPrefix, ManFindsEachPageInThePrefix) {
  for (const char* program : {"qel", "brevo", "modem-sim"}) {
    ChildOptions options;
    // MANPATH limits the search to the prefix, so a page installed on the system cannot satisfy
    // the test. With cat as pager, man does not wait for a key.
    options.environment = {"MANPATH=" + (prefix() / "share/man").string(), "MANWIDTH=80", "MANPAGER=cat"};
    const CommandResult run = run_command({"man", program}, options);
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_NE(run.output.find("EXIT STATUS"), std::string::npos) << program << ":\n" << run.output;
  }
}

}  // namespace
