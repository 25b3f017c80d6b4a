// The Debian package that `cpack -G DEB` makes: its files, its dependencies, and programs that run
// from its contents. It is unpacked with dpkg-deb, never installed on the machine that tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/command.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// The package is built once per suite, and its path, scratch directory and cpack result are shared
// through static members. SetUp checks both the exit status and the found file before each test,
// so the bodies can use package_ without looking again.
class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDirectory;
    cpack_ = run_command(
        {CPACK_COMMAND, "-G", "DEB", "--config", BUILD_DIR "/CPackConfig.cmake", "-B", scratch_->path().string()}, {},
        300);
    // The iterator does not descend into subdirectories, so only a package at the top of the
    // output directory counts. Without one, package_ stays empty and SetUp reports it.
    for (const auto& entry : fs::directory_iterator(scratch_->path())) {
      if (entry.path().extension() == ".deb") package_ = entry.path();
    }
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(cpack_.exit_status, 0) << cpack_.output;
    ASSERT_FALSE(package_.empty()) << "no .deb in " << scratch_->path() << "\n" << cpack_.output;
  }

  // Returns what dpkg-deb prints, with its line feed, which is why callers compare against
  // "velmont-tools\n". It uses EXPECT because the ASSERT macros cannot be used in a function that
  // returns a value.
  static std::string field(const std::string& name) {
    const CommandResult run = run_command({"dpkg-deb", "--field", package_.string(), name});
    EXPECT_EQ(run.exit_status, 0) << run.output;
    return run.output;
  }

  static fs::path package_;
  static ScratchDirectory* scratch_;

 private:
  static CommandResult cpack_;
};

fs::path DebianPackage::package_;
ScratchDirectory* DebianPackage::scratch_ = nullptr;
CommandResult DebianPackage::cpack_;

TEST_F(DebianPackage, IsNamedForAptAndDependsOnTheLibrariesItLinks) {
  // Only the start of the name is fixed; the architecture after the last underscore depends on the
  // machine that builds.
  EXPECT_EQ(package_.filename().string().rfind("velmont-tools_1.0.0_", 0), 0u) << package_;
  EXPECT_EQ(field("Package"), "velmont-tools\n");
  EXPECT_EQ(field("Version"), "1.0.0\n");
  const std::string depends = field("Depends");
  // A search rather than a comparison, since the field lists several packages and may add version
  // limits.
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
}

TEST_F(DebianPackage, HoldsTheProgramsManualPagesAndMsDosFolderUnderUsr) {
  const CommandResult listing = run_command({"dpkg-deb", "--contents", package_.string()});
  ASSERT_EQ(listing.exit_status, 0) << listing.output;
  std::vector<std::string> expected = {"./usr/bin/qel",
                                       "./usr/bin/brevo",
                                       "./usr/bin/modem-sim",
                                       "./usr/share/man/man1/qel.1.gz",
                                       "./usr/share/man/man1/brevo.1.gz",
                                       "./usr/share/man/man1/modem-sim.1.gz",
                                       "./usr/share/doc/velmont-tools/README.md",
                                       "./usr/share/doc/velmont-tools/copyright",
                                       "./usr/share/doc/velmont-tools/changelog.gz"};
  // The DOS files are expected only where the compiler could build QEL.EXE.
  if (HAVE_QEL_EXE) {
    for (const char* name : {"QEL.EXE", "QMB.CFG", "README.TXT"}) {
      expected.push_back(std::string("./usr/share/velmont-tools/dos/") + name);
    }
  }
  for (const std::string& path : expected) {
    // The space before and the line feed after tie the match to a whole path at the end of a line,
    // so ./usr/bin/qel is not satisfied by a longer name that starts the same way.
    EXPECT_NE(listing.output.find(" " + path + "\n"), std::string::npos) << path << " missing:\n" << listing.output;
  }
}

// Debian's own checks: an error or a warning is a fault of the package (tags for information only
// are not).
TEST_F(DebianPackage, LintianReportsNoErrorOrWarning) {
  const CommandResult lintian = run_command({"lintian", "--fail-on", "error,warning", package_.string()});
  // 127 is the usual status for a command that was not found; it gets its own message so that a
  // missing tool is not taken for a faulty package.
  ASSERT_NE(lintian.exit_status, 127) << "lintian is missing; scripts/setup installs it";
  EXPECT_EQ(lintian.exit_status, 0) << lintian.output;
  EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
  EXPECT_EQ(lintian.output.find("W: "), std::string::npos) << lintian.output;
}

TEST_F(DebianPackage, UnpackedProgramsRun) {
  // Extraction only writes the files below this directory; it runs no maintainer scripts and
  // registers nothing with dpkg.
  const fs::path root = scratch_->path() / "root";
  const CommandResult unpack = run_command({"dpkg-deb", "--extract", package_.string(), root.string()});
  ASSERT_EQ(unpack.exit_status, 0) << unpack.output;
  // qel ends with 3 after its usage, and brevo below ends with 2 when called without arguments.
  EXPECT_EQ(run_command({(root / "usr/bin/qel").string(), "/?"}).exit_status, 3);
  EXPECT_EQ(run_command({(root / "usr/bin/modem-sim").string(), "--help"}).exit_status, 0);
  const CommandResult usage = run_command({(root / "usr/bin/brevo").string()});
  EXPECT_EQ(usage.exit_status, 2);
  EXPECT_NE(usage.output.find("Usage: imagine-objname-in lightwave-objname-out (surface-prefix)"), std::string::npos)
      << usage.output;
}

}  // namespace
