// QEL.EXE end to end in DOSBox: its COM port is a nullmodem client of a TCP peer on this host.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/greeting_peer.h"
#include "tests/support/modem_sim_process.h"
#include "tests/support/modem_sim_records.h"
#include "tests/support/probe_report.h"
#include "tests/support/qel_exe_outcome.h"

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

// Into the batch: PROBE STATE, the qel command (its output into OUT.TXT, its exit status into
// STATUS.TXT), a moment for its last bytes, PROBE STATE again.
void qel_between_probes(DosboxSession& dos, const std::string& qel) {
  dos.command("PROBE.EXE state > BEFORE.TXT");
  dos.command(qel + " > OUT.TXT");
  dos.record_exit_status("STATUS.TXT");
  dos.command(settle);
  dos.command("PROBE.EXE state > AFTER.TXT");
}

// What differs from the machine qel gives back, by the two reports of PROBE STATE that
// qel_between_probes wrote (probe_report.h); empty when nothing differs.
std::string given_back(const DosboxSession& dos, int com_number, unsigned divisor) {
  return machine_not_given_back(dos.file("BEFORE.TXT"), dos.file("AFTER.TXT"), com_number, divisor);
}

// Into the batch, after the run under test: a second program, which second_program_ran checks.
void run_a_second_program(DosboxSession& dos) {
  dos.command("QEL.EXE /? > AGAIN.TXT");
  dos.record_exit_status("AGAIN_S.TXT");
}

bool second_program_ran(const DosboxSession& dos) {
  return dos.file("AGAIN.TXT") == usage_text + " OK\r\n" && dos.exit_status("AGAIN_S.TXT") == 3;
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
  dos.connect_com_to(2, silent_line.port());
  qel_between_probes(dos, "QEL.EXE /q");
  run_a_second_program(dos);
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));

  EXPECT_EQ(dos.file("OUT.TXT"), "  Looking for modem...\r\n  ERROR(15) Handshake failed\r\n");
  EXPECT_EQ(dos.exit_status("STATUS.TXT"), 15);
  // The wake sequence went out on the line.
  EXPECT_EQ(silent_line.received().substr(0, 2), "\x1B\x1B");

  // The failed probe leaves the line at 9600 bit/s.
  EXPECT_EQ(given_back(dos, 2, 12), "");

  EXPECT_TRUE(second_program_ran(dos));
}

// A run against modem-sim: the simulator with the options, DOSBox with the commands.
struct SimulatedRun {
  // In the session folder, so that they go with it.
  static constexpr const char* report_name = "MODEM.JSN";
  static constexpr const char* trace_name = "TRACE.TXT";
  DosboxSession dos;
  ModemSimProcess modem;
  int modem_exit = -1;

  explicit SimulatedRun(std::vector<std::string> options, int com_number = 2)
      : modem(MODEM_SIM, traced(options, dos.directory() + "/" + trace_name), dos.directory() + "/" + report_name) {
    add_programs(dos);
    dos.connect_com_to(com_number, modem.port());
  }

  // Runs DOSBox; after it hangs up, the simulator ends and writes its report.
  bool run() {
    if (modem.port() == 0) {
      ADD_FAILURE() << "modem-sim did not start";
      return false;
    }
    const bool finished = dos.run(dosbox_timeout_seconds);
    modem_exit = modem.finish(30);
    return finished;
  }

  std::string report() const { return dos.file(report_name); }
  std::string trace() const { return dos.file(trace_name); }
  // What qel_between_probes ran, with what modem-sim wrote.
  QelExeOutcome outcome() const {
    return {dos.file("OUT.TXT"), dos.exit_status("STATUS.TXT"), report(), trace(), modem_exit};
  }

  static std::vector<std::string> traced(std::vector<std::string> options, const std::string& path) {
    options.insert(options.end(), {"--trace", path});
    return options;
  }
};

// The simulator checks the images byte for byte, and its flash keeps up with the line
// (tests/qel_exe_end_to_end.cmake says why). DOSBox on a busy machine can stall for a moment, which
// is no fault of qel's, so the gap that ends a stream is longer than a modem's.
std::vector<std::string> simulator_options(std::vector<std::string> options) {
  const std::vector<std::string> common = {
      "--loader",        QEL_LOADER_HEX_FILE, "--modem-code",    QEL_MODEM_HEX_FILE, "--write-speed",
      MODEM_WRITE_SPEED, "--buffer-size",     MODEM_BUFFER_SIZE, "--gap-limit",      "5000"};
  options.insert(options.end(), common.begin(), common.end());
  return options;
}

// On COM1, so that IRQ 4 and vector 0Ch are taken and given back too.
TEST(QelExe, AnIncompatiblePlatformIsRefused) {
  SimulatedRun run(simulator_options({"--platform", "7"}), 1);
  qel_between_probes(run.dos, "QEL.EXE /q /c=1 /b=115200");
  ASSERT_TRUE(run.run());
  EXPECT_EQ(given_back(run.dos, 1, 1), "");
  expect_platform_refused(run.outcome());
}

TEST(QelExe, AnErrorReportInTheModemCodeEndsTheRunWithItsStatus) {
  SimulatedRun run(simulator_options(
      {"--fault", "stream-byte", "--fault-stage", "2", "--fault-byte", "25", "--fault-count", "20000"}));
  qel_between_probes(run.dos, "QEL.EXE /q /b=115200");
  ASSERT_TRUE(run.run());
  // The port was given back before the report.
  EXPECT_EQ(given_back(run.dos, 2, 1), "");
  const QelExeOutcome outcome = run.outcome();
  ASSERT_NO_FATAL_FAILURE(expect_ended_by_a_bad_crc_report(outcome));
  // The stream stopped at the report. What was on its way meanwhile still arrives: the ring's few
  // bytes and at most a couple of DOSBox's nullmodem packets (about 12 ms, some 140 bytes at
  // 115200 bit/s, each), against the 300000 bytes that were still to come.
  const long late = bytes_sent_after(outcome.modem_trace, "19");
  std::printf("Bytes that reached the modem after its report 25: %ld\n", late);
  EXPECT_GE(late, 0);
  EXPECT_LT(late, 300);
}

TEST(QelExe, AModemThatHoldsXoffStallsTheStreamWithNothingSentBehindIt) {
  SimulatedRun run(simulator_options({"--fault", "xoff-forever", "--fault-stage", "2", "--fault-count", "30000"}));
  qel_between_probes(run.dos, "QEL.EXE /q /b=115200");
  ASSERT_TRUE(run.run());
  EXPECT_EQ(given_back(run.dos, 2, 1), "");
  expect_stalled_by_xoff(run.outcome());
}

TEST(QelExe, DownloadsBothImagesAt115200AndRunsTheScript) {
  SimulatedRun run(simulator_options({}));
  run.dos.add_file("QMB.CFG", "AT&F\r\nAT&W\r\n");
  qel_between_probes(run.dos, "QEL.EXE /b=115200 /p");
  run_a_second_program(run.dos);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.run());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("DOSBox session with the whole download: %.1f s\n", seconds);

  const QelExeOutcome outcome = run.outcome();
  ASSERT_NO_FATAL_FAILURE(expect_whole_download_with_the_script(outcome));
  print_stream_figures("DOSBox", outcome, 115200);
  EXPECT_NE(outcome.modem_report.find("\"violations\": []"), std::string::npos) << outcome.modem_report;

  EXPECT_EQ(given_back(run.dos, 2, 1), "");
  EXPECT_TRUE(second_program_ran(run.dos));
}

}  // namespace
