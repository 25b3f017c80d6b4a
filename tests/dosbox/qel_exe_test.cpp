// QEL.EXE end to end in DOSBox: its COM2 is a nullmodem client of a TCP peer on this host.
#include <gtest/gtest.h>

#include <string>

#include "dosbox_session.h"
#include "greeting_peer.h"

namespace {

const int dosbox_timeout_seconds = 90;

// DOSBox drops the last bytes a program sent when it quits at once, so every run waits a moment.
const char settle[] = "DELAY.EXE 9";

const std::string usage_text =
    "Usage :\r\n\r\n"
    " qel [/c=n] [/i=n] [/a=n] [/b=n] [/?]\r\n"
    "      /c=n : Com Port where n = 1,2,3,4\r\n"
    "      /i=n : IRQ Number where n = 2,3,4,5,7\r\n"
    "      /a=n : Port Base Addr where n = Hex Address of Port\r\n"
    "      /b=n : Bit Rate Where n = 9600,19200,38400,57600,115200\r\n"
    "      /q   : Quiet switch for use with batch files\r\n"
    "      /?   : This message\r\n\r\n"
    "EXAMPLES   : The command to set QEL to com port 1 with a bit rate of 19200 :\r\n"
    "                  qel /c=1 /b=19200 <cr>\r\n\r\n"
    "             The command to set a custom port at com port 3 address but an\r\n"
    "             IRQ at 2 :\r\n"
    "                  qel /c=3 /i=2 <cr>\r\n\r\n";

void add_programs(DosboxSession& dos) {
  dos.add_file_from("QEL.EXE", QEL_EXE);
  dos.add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
  dos.add_file_from("DELAY.EXE", QEL_DOS_DELAY_EXE);
}

// One line of PROBE STATE's report, e.g. "INT09=F000:E987".
std::string state_line(const std::string& report, const std::string& name) {
  const size_t start = report.find(name + "=");
  if (start == std::string::npos) return {};
  return report.substr(start, report.find("\r\n", start) - start);
}

TEST(QelExe, UsageAndARejectedOptionEndTheRunWithTheirStatus) {
  DosboxSession dos;
  add_programs(dos);
  dos.command("QEL.EXE /? > USAGE.TXT");
  dos.record_exit_status("USAGE_S.TXT");
  dos.command("QEL.EXE /c=1 /x /b=96 > REJECT.TXT");
  dos.record_exit_status("REJECT_S.TXT");
  dos.command("QEL.EXE /b=1200 > RATE.TXT");
  dos.record_exit_status("RATE_S.TXT");
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));
  EXPECT_EQ(dos.file("USAGE.TXT"), usage_text + " OK\r\n");
  EXPECT_EQ(dos.exit_status("USAGE_S.TXT"), 3);
  EXPECT_EQ(dos.file("REJECT.TXT"), "  ERROR(04) Unknown parameter in command line\r\n");
  EXPECT_EQ(dos.exit_status("REJECT_S.TXT"), 4);
  EXPECT_EQ(dos.file("RATE.TXT"), "  ERROR(07) Unsupported bit rate\r\n");
  EXPECT_EQ(dos.exit_status("RATE_S.TXT"), 7);
}

TEST(QelExe, PromptAndCreditsPageTakeKeysFromTheKeyboard) {
  DosboxSession dos;
  add_programs(dos);
  // Keys typed before the program asks are the ones it reads: "x" is ignored, "n" answers.
  dos.command("PROBE.EXE keys xn");
  dos.command("QEL.EXE /c=1 /b=19200 > PROMPT.TXT");
  dos.record_exit_status("PROMPT_S.TXT");
  dos.command("PROBE.EXE keys k");
  dos.command("QEL.EXE /uzd > CREDITS.TXT");
  dos.record_exit_status("CREDIT_S.TXT");
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));

  const std::string prompt = dos.file("PROMPT.TXT");
  EXPECT_NE(prompt.find("Validation sequence passed!\r\n"), std::string::npos) << prompt;
  const std::string settings =
      "\r\n\r\nCurrent Settings :\r\n\r\n"
      "  COM Port   : 1\r\n"
      "  IRQ Number : 4\r\n"
      "  Base Addr  : 0x3F8\r\n"
      "  Bit Rate   : 19200 bps\r\n\r\n"
      "DOWNLOAD USING THESE SETTINGS? (Y/N) : \r\n"
      "Download Aborted by User\r\n";
  EXPECT_NE(prompt.find(settings + usage_text), std::string::npos) << prompt;
  EXPECT_EQ(dos.exit_status("PROMPT_S.TXT"), 1);
  EXPECT_EQ(dos.file("CREDITS.TXT"), " OK\r\n");
  EXPECT_EQ(dos.exit_status("CREDIT_S.TXT"), 3);
}

TEST(QelExe, NoModemFailsTheHandshakeAndGivesTheMachineBack) {
  GreetingPeer silent_line;  // never says anything to qel
  DosboxSession dos;
  add_programs(dos);
  dos.connect_com2_to(silent_line.port());
  dos.command("PROBE.EXE state > BEFORE.TXT");
  dos.command("QEL.EXE /q > OUT.TXT");
  dos.record_exit_status("STATUS.TXT");
  dos.command(settle);
  dos.command("PROBE.EXE state > AFTER.TXT");
  dos.command("QEL.EXE /? > AGAIN.TXT");
  dos.record_exit_status("AGAIN_S.TXT");
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));

  EXPECT_EQ(dos.file("OUT.TXT"), "  Looking for modem...\r\n  ERROR(15) Handshake failed\r\n");
  EXPECT_EQ(dos.exit_status("STATUS.TXT"), 15);
  // The wake sequence went out on the line.
  EXPECT_EQ(silent_line.received().substr(0, 2), "\x1B\x1B");

  const std::string before = dos.file("BEFORE.TXT");
  const std::string after = dos.file("AFTER.TXT");
  for (const char* vector : {"INT09", "INT0B", "INT1C"}) {
    ASSERT_NE(state_line(before, vector), "") << before;
    EXPECT_EQ(state_line(after, vector), state_line(before, vector));
  }
  const std::string mask = state_line(after, "MASK");
  ASSERT_EQ(mask.size(), 7u) << after;
  EXPECT_NE(std::stoi(mask.substr(5), nullptr, 16) & 0x08, 0) << "IRQ 3 is masked again: " << mask;

  EXPECT_EQ(dos.file("AGAIN.TXT"), usage_text + " OK\r\n");
  EXPECT_EQ(dos.exit_status("AGAIN_S.TXT"), 3);
}

}  // namespace
