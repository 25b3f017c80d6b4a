// The Linux qel as a user meets it: on a terminal, and with its input and output redirected.
#include <gtest/gtest.h>

#include <string>

#include "qel/platform/linux/console/tests/qel_process.h"

namespace {

const char prompt[] = "DOWNLOAD USING THESE SETTINGS? (Y/N) : ";

TEST(QelPipeTest, EndOfInputAnswersThePromptWithN) {
  const QelRun run = run_qel_with_pipes({}, "x\r\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.output.find(std::string(prompt) + "N\nDownload Aborted by User\n"), std::string::npos);
  // Without a terminal no control sequence is written.
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST(QelPipeTest, KeysAreTakenOneByOne) {
  const QelRun run = run_qel_with_pipes({"/c=1"}, "abcnY");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.output.find("  COM Port   : 1\n  IRQ Number : 4\n  Base Addr  : 0x3F8\n"), std::string::npos);
  EXPECT_NE(run.output.find(std::string(prompt) + "N\n"), std::string::npos);
}

TEST(QelPipeTest, CreditsPageEndsOnAClosedInput) {
  const QelRun run = run_qel_with_pipes({"/uzd"}, "");
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_NE(run.output.find("\nVelmont Modem Software Downloader"), std::string::npos);
  EXPECT_NE(run.output.find("\nHit any key..."), std::string::npos);
  EXPECT_EQ(run.output.substr(run.output.size() - 4), " OK\n");
}

TEST(QelPipeTest, RejectedOptionIsTheExitStatus) {
  const QelRun run = run_qel_with_pipes({"/c=9"}, "");
  EXPECT_EQ(run.exit_status, 9);
  EXPECT_EQ(run.output, "  ERROR(09) Unsupported COM port\n");
}

TEST(QelTerminalTest, CreditsPageInColourThenTheScreenGivenBack) {
  QelOnTerminal qel({"/UZD"});
  ASSERT_TRUE(qel.wait_for("Hit any key...")) << qel.output();
  const std::string page = qel.output();
  EXPECT_NE(page.find("\x1b[2J"), std::string::npos);
  // Light cyan on magenta at column 20 of row 1, white on red for the version.
  EXPECT_NE(page.find("\x1b[1;20H\x1b[0;96;45mVelmont Modem Software Downloader"), std::string::npos) << page;
  EXPECT_NE(page.find("\x1b[2;33H\x1b[0;97;41m Version 1.00 "), std::string::npos) << page;
  EXPECT_FALSE(qel.terminal_is_cooked());
  qel.type("q");
  EXPECT_EQ(qel.finish(), 3);
  const std::string after = qel.output().substr(page.size());
  EXPECT_NE(after.find("\x1b[0m"), std::string::npos);
  EXPECT_NE(after.find(" OK\r\n"), std::string::npos);
  EXPECT_TRUE(qel.terminal_is_cooked());
}

TEST(QelTerminalTest, PromptEchoesTheAnswerOnly) {
  QelOnTerminal qel({});
  ASSERT_TRUE(qel.wait_for(prompt));
  qel.type("x\r");
  qel.type("n");
  ASSERT_TRUE(qel.wait_for("Download Aborted by User"));
  EXPECT_EQ(qel.finish(), 1);
  EXPECT_NE(qel.output().find(std::string(prompt) + "N\r\nDownload Aborted by User\r\n"), std::string::npos);
  EXPECT_TRUE(qel.terminal_is_cooked());
}

TEST(QelTerminalTest, CtrlCDiscardsTheKeysAndTheProgramGoesOn) {
  QelOnTerminal qel({});
  ASSERT_TRUE(qel.wait_for(prompt));
  qel.type("\x03");
  // The break discards the keys waiting when it is handled, so an answer typed right behind it may go
  // too: offer it until the prompt takes it.
  bool answered = false;
  for (int attempt = 0; attempt < 50 && !answered; ++attempt) {
    qel.type("n");
    answered = qel.wait_for("Download Aborted by User", 400);
  }
  ASSERT_TRUE(answered) << qel.output();
  EXPECT_EQ(qel.finish(), 1);
}

}  // namespace
