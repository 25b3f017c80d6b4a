// The qel program against modem-sim in real time, over a pseudo-terminal and over TCP, and the
// ways a line can fail to open. The build names the programs: QEL_BIN with the firmware of the
// build, QEL_SHORT_BIN with a pair small enough for a download of a few seconds, MODEM_SIM_BIN.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/monotonic_clock.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/file_contents.h"
#include "tests/support/modem_sim_process.h"
#include "tests/qel_line/ser2net_process.h"

namespace qel_line_test {
namespace {

// A path in this run's scratch folder, removed with everything in it when the run ends.
std::string temp_path(const std::string& name) {
  static const ScratchDirectory scratch;
  return (scratch.path() / name).string();
}

// Quick modem timings, so that a run is mostly the transfer itself. The flash is faster than the
// line: a modem that sends XOFF while the last bytes of a stage wait in the PC's ring would never
// get them, as nothing restarts the transmitter during the wait for the CRC report; and a
// simulator that a loaded machine schedules late reads a burst that a slow flash cannot take.
std::vector<std::string> quick_modem(std::vector<std::string> options) {
  std::vector<std::string> all = {"--erase-time",  "200",   "--reset-time", "200", "--restart-time", "200",
                                  "--write-speed", "20000", "--idle-limit", "5",   "--time-limit",   "120"};
  all.insert(all.end(), options.begin(), options.end());
  return all;
}

// The short firmware pair, as the modem expects it byte for byte.
std::vector<std::string> expecting_short_images() {
  return {"--loader", QEL_SHORT_LOADER_HEX, "--modem-code", QEL_SHORT_MODEM_HEX};
}

struct Outcome {
  int exit_status;
  std::string output;
  std::string report;
  double wall;
  double cpu;
};

// How qel reaches modem-sim: its pseudo-terminal, its TCP port, or ser2net serving its
// pseudo-terminal with RFC 2217 or as a plain TCP port.
enum class Via { pty, tcp, ser2net, ser2net_plain_tcp };

// modem-sim on a pseudo-terminal or a TCP port, and qel with QEL_PORT set to it.
Outcome run_download(const std::string& qel, const std::vector<std::string>& modem_options, Via via,
                     const std::vector<std::string>& qel_arguments = {"/P", "/B=115200"}, int timeout_ms = 120000,
                     const std::vector<std::string>& qel_environment = {}) {
  std::string report = temp_path("report.json");
  ModemSimProcess modem(MODEM_SIM_BIN, modem_options, report,
                        via == Via::tcp ? ModemSimProcess::Line::tcp : ModemSimProcess::Line::pty);
  EXPECT_FALSE(modem.line().empty()) << modem.output();
  std::string port = modem.qel_port();
  std::unique_ptr<Ser2netProcess> server;
  if (via == Via::ser2net || via == Via::ser2net_plain_tcp) {
    server.reset(new Ser2netProcess(
        modem.line(), "115200n81,local",
        via == Via::ser2net ? Ser2netProcess::Accepter::rfc2217 : Ser2netProcess::Accepter::plain_tcp));
    EXPECT_TRUE(server->listening()) << server->output();
    port = server->url();
  }

  double start = monotonic_seconds();
  std::vector<std::string> environment = qel_environment;
  environment.push_back("QEL_PORT=" + port);
  ChildProcess program(qel, qel_arguments, environment);
  Outcome run;
  run.exit_status = program.wait(timeout_ms);
  run.wall = monotonic_seconds() - start;
  run.cpu = program.cpu_seconds();
  run.output = program.output();
  EXPECT_EQ(modem.finish(20), 0) << modem.output();
  run.report = read_file(report);
  unlink(report.c_str());
  return run;
}

bool accepted_both_stages(const std::string& report) {
  return report.find("\"command\": [2, 73, ") != std::string::npos &&
         report.find("\"command\": [4, 85, ") != std::string::npos &&
         report.find("\"accepted\": false") == std::string::npos &&
         report.find("\"violations\": []") != std::string::npos;
}

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// qel's output goes to a pipe here: the bar is its 50 blocks, without the empty cells and the
// backspaces meant for a screen, in UTF-8 or, in another locale, in ASCII.
TEST(QelOverLine, ShortDownloadOverAPseudoTerminal) {
  Outcome run = run_download(QEL_SHORT_BIN, quick_modem(expecting_short_images()), Via::pty, {"/P", "/B=115200"},
                             120000, {"LC_ALL=", "LANG=C.UTF-8"});
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_NE(run.output.find("Modem Code...\n  " + repeated("\u2588", 50) + "\n  Modem Calculating CRC"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("  Modem reports successful download!"), std::string::npos) << run.output;
  EXPECT_TRUE(accepted_both_stages(run.report)) << run.report;
  EXPECT_EQ(count_of(run.report, "\"final_report\": 20"), 2) << run.report;
  // The modem read every byte's rate off the pseudo-terminal: both stages at the chosen rate, each
  // opened by a probe at 19200 (and no violation, so every answer found qel listening at its rate).
  EXPECT_EQ(count_of(run.report, "\"bit_rate\": 115200, \"probe_rate\": 19200, "), 2) << run.report;
  std::printf("short download over a pseudo-terminal: %.2f s wall, %.3f s CPU (%.1f %% of a core)\n", run.wall, run.cpu,
              100.0 * run.cpu / run.wall);
}

TEST(QelOverLine, ShortDownloadOverTcp) {
  Outcome run = run_download(QEL_SHORT_BIN, quick_modem(expecting_short_images()), Via::tcp, {"/P", "/B=115200"},
                             120000, {"LC_ALL=C"});
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_NE(run.output.find("Modem Code...\n  " + repeated("#", 50) + "\n  Modem Calculating CRC"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("  Modem reports successful download!"), std::string::npos) << run.output;
  EXPECT_TRUE(accepted_both_stages(run.report)) << run.report;
}

// ser2net serves modem-sim's pseudo-terminal, so the modem reads every rate that qel asked the
// server for: a rate change that did not reach the port before the next byte is a violation.
TEST(QelOverLine, ShortDownloadThroughSer2netWithRfc2217) {
  std::string trace_path = temp_path("rfc2217.trace");
  Outcome run = run_download(QEL_SHORT_BIN, quick_modem(expecting_short_images()), Via::ser2net, {"/P", "/B=115200"},
                             120000, {"QEL_TRACE=" + trace_path});
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_TRUE(accepted_both_stages(run.report)) << run.report;
  EXPECT_EQ(count_of(run.report, "\"bit_rate\": 115200, \"probe_rate\": 19200, "), 2) << run.report;
  std::string trace = read_file(trace_path);
  for (const char* line : {" -- telnet received DO COM-PORT-OPTION\n", " -- telnet sent SET-CONTROL 1\n",
                           " -- telnet sent SET-BAUDRATE 19200\n", " -- telnet received SET-BAUDRATE 9600\n",
                           " -- bit rate 9600\n", " tx 51 19200\n", " rx 51 9600\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << trace.substr(0, 4000);
  unlink(trace_path.c_str());
}

// The same server as a plain TCP port: the port stays at 115200 whatever qel's UART does, so the
// modem never sees a probe at 19200 and never answers (qel ends with 15, at the end of the window
// or when the idle modem's line closes first).
TEST(QelOverLine, ThroughASerialServersPlainTcpPortTheRateChangesNeverReachTheModem) {
  Outcome run = run_download(QEL_SHORT_BIN, quick_modem(expecting_short_images()), Via::ser2net_plain_tcp);
  EXPECT_EQ(run.exit_status, 15) << run.output;
  EXPECT_NE(run.report.find("probe at 115200 bit/s instead of 19200"), std::string::npos) << run.report;
}

TEST(QelOverLine, RefusedModemGetsItsZeroByteBeforeQelEnds) {
  // The 0x00 is the last byte qel sends before it exits: the modem records the refusal only if it
  // arrives.
  for (Via via : {Via::pty, Via::tcp}) {
    Outcome run = run_download(QEL_SHORT_BIN, quick_modem({"--fault", "wrong-platform"}), via);
    EXPECT_EQ(run.exit_status, 16) << run.output;
    EXPECT_NE(run.output.find("  ERROR(16) Modem platform not compatible with QEL"), std::string::npos) << run.output;
    EXPECT_NE(run.report.find("\"refused\": true"), std::string::npos) << run.report;
  }
}

TEST(QelOverLine, BadCrcReportEndsTheRunWithItsStatus) {
  Outcome run = run_download(QEL_SHORT_BIN, quick_modem({"--fault", "bad-crc", "--fault-stage", "2"}), Via::pty);
  EXPECT_EQ(run.exit_status, 25) << run.output;
  EXPECT_NE(run.output.find("  ERROR(25) Modem reports bad CRC"), std::string::npos) << run.output;
}

TEST(QelOverLine, BreakQuitAndStopHaveNoEffectWhileTheMachineIsTaken) {
  std::string report = temp_path("signals.json");
  ModemSimProcess modem(MODEM_SIM_BIN, quick_modem(expecting_short_images()), report, ModemSimProcess::Line::pty);
  const std::string& path = modem.terminal();
  ChildProcess program(QEL_SHORT_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + path});
  ASSERT_TRUE(program.wait_for_output("Transmitting Loader", 20000)) << program.output();
  for (int number : {SIGINT, SIGQUIT, SIGTSTP}) program.send(number);
  EXPECT_EQ(program.wait(60000), 0) << program.output();
  EXPECT_NE(program.output().find("  Modem reports successful download!"), std::string::npos) << program.output();
  modem.finish(20);
  unlink(report.c_str());
}

TEST(QelOverLine, ASecondQelOnTheSameDeviceFailsClearlyWhileTheFirstRuns) {
  ModemSimProcess modem(MODEM_SIM_BIN, quick_modem(expecting_short_images()), "", ModemSimProcess::Line::pty);
  const std::string& path = modem.terminal();
  ChildProcess first(QEL_SHORT_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + path});
  ASSERT_TRUE(first.wait_for_output("Looking for modem", 20000)) << first.output();

  ChildProcess second(QEL_SHORT_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + path});
  EXPECT_EQ(second.wait(20000), 15) << second.output();
  EXPECT_NE(second.output().find("  ERROR(15) Cannot open " + path +
                                 ": Device or resource busy (another program has the port"),
            std::string::npos)
      << second.output();

  EXPECT_EQ(first.wait(60000), 0) << first.output();
  modem.finish(20);
}

TEST(QelOverLine, ALostLineEndsTheRunAtOnceWithStatus15) {
  // The modem's end of the line goes away mid-stream: a pseudo-terminal's master closes (a USB
  // adapter unplugged), a TCP peer closes its connection.
  for (bool over_tcp : {false, true}) {
    std::string trace = temp_path("lost.trace");
    ModemSimProcess modem(MODEM_SIM_BIN,
                          quick_modem({"--loader", QEL_LOADER_HEX_FILE, "--modem-code", QEL_MODEM_HEX_FILE}), "",
                          over_tcp ? ModemSimProcess::Line::tcp : ModemSimProcess::Line::pty);
    std::string port = modem.qel_port();
    ChildProcess program(QEL_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + port, "QEL_TRACE=" + trace});
    ASSERT_TRUE(program.wait_for_output("Transmitting Modem Code", 30000)) << program.output();
    usleep(300000);
    modem.send(SIGKILL);
    double lost_at = monotonic_seconds();
    EXPECT_EQ(program.wait(10000), 15) << program.output();
    EXPECT_LT(monotonic_seconds() - lost_at, 2.0);
    EXPECT_NE(program.output().find("  ERROR(15) Lost the line " + port + " while "), std::string::npos)
        << program.output();
    EXPECT_EQ(program.output().find("Calculating CRC", program.output().find("Transmitting Modem Code")),
              std::string::npos)
        << program.output();
    EXPECT_EQ(count_of(program.output(), "ERROR("), 1) << program.output();
    EXPECT_NE(read_file(trace).find(" -- line lost while "), std::string::npos);
    unlink(trace.c_str());
  }
}

TEST(QelOverLine, ASignalThatEndsADownloadSaysTheFirmwareIsIncomplete) {
  ModemSimProcess modem(MODEM_SIM_BIN,
                        quick_modem({"--loader", QEL_LOADER_HEX_FILE, "--modem-code", QEL_MODEM_HEX_FILE}), "",
                        ModemSimProcess::Line::pty);
  const std::string& path = modem.terminal();
  ChildProcess program(QEL_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + path});
  ASSERT_TRUE(program.wait_for_output("Transmitting Modem Code", 30000)) << program.output();
  program.send(SIGTERM);
  EXPECT_EQ(program.wait(10000), 128 + SIGTERM) << program.output();
  EXPECT_NE(program.output().find("\nqel: the download was interrupted; the modem's firmware is incomplete and "
                                  "must be flashed again\n"),
            std::string::npos)
      << program.output();
}

TEST(QelOverLine, WithStandardOutputClosedTheScreenTextStaysOffTheLine) {
  std::string report = temp_path("closed_output.json");
  ModemSimProcess modem(MODEM_SIM_BIN, quick_modem(expecting_short_images()), report, ModemSimProcess::Line::pty);
  const std::string& path = modem.terminal();
  // qel >&-: the shell closes the standard output and becomes qel, whose exit status is the child's.
  ChildProcess qel("/bin/sh", {"-c", "exec \"$0\" /P /B=115200 >&-", QEL_SHORT_BIN}, {"QEL_PORT=" + path});
  EXPECT_EQ(qel.wait(60000), 0) << qel.output();
  EXPECT_EQ(modem.finish(20), 0) << modem.output();
  std::string json = read_file(report);
  EXPECT_TRUE(accepted_both_stages(json)) << json;
  unlink(report.c_str());
}

TEST(QelOverLine, AScriptOfEndlessZeroBytesEndsWithinTheScriptsTimeLimit) {
  // Gigabytes of zero bytes (a sparse file): no line can be sent, and only the emulated timer,
  // running while the file is read, ends the script, as the PC's own timer would.
  std::string folder = temp_path("zeros");
  mkdir(folder.c_str(), 0700);
  std::string script = folder + "/qmb.cfg";
  int file = open(script.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ASSERT_EQ(ftruncate(file, 64LL << 30), 0);
  close(file);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);  // qel reads qmb.cfg from its working folder
  std::vector<std::string> options = quick_modem(expecting_short_images());
  options.insert(options.end(), {"--idle-limit", "30"});  // the modem waits out the script's silence
  Outcome run = run_download(QEL_SHORT_BIN, options, Via::pty, {"/P", "/B=115200"}, 60000);
  EXPECT_EQ(chdir(here), 0);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_NE(run.output.find("Now running configuration file..."), std::string::npos) << run.output;
  EXPECT_LT(run.wall, 40.0);
  unlink(script.c_str());
  rmdir(folder.c_str());
}

TEST(QelOverLine, ADownloadThroughALaggingWireCompletes) {
  // 16 ms each way, as through a USB adapter at its default latency, on a wire at the line rate,
  // over both kinds of line; the modem's buffer leaves room for what comes after its XOFF. The
  // modem listens on TCP: between two pseudo-terminals the relay sees a rate change only when it
  // looks, not at the byte where it happened, so on a loaded machine a byte could be checked at
  // the wrong rate. The direct downloads over a pseudo-terminal check every rate.
  for (bool over_tcp : {false, true}) {
    std::string report = temp_path("lagging.json");
    ModemSimProcess modem(MODEM_SIM_BIN, quick_modem(expecting_short_images()), report);
    std::vector<std::string> relay_options = {over_tcp ? "--listen" : "--pty"};
    if (over_tcp) relay_options.push_back("127.0.0.1:0");
    relay_options.insert(relay_options.end(), {"--rate", "115200", "16", "16", modem.line()});
    ChildProcess relay(LATENCY_RELAY_BIN, relay_options);
    std::string relay_line = relay.first_line(5000);
    ChildProcess program(QEL_SHORT_BIN, {"/P", "/B=115200"},
                         {"QEL_PORT=" + (over_tcp ? "socket://" + relay_line : relay_line)});
    EXPECT_EQ(program.wait(60000), 0) << program.output();
    EXPECT_EQ(modem.finish(20), 0) << modem.output();
    std::string json = read_file(report);
    EXPECT_TRUE(accepted_both_stages(json)) << json;
    unlink(report.c_str());
  }
}

TEST(QelLineOpen, ALineThatCannotBeOpenedEndsTheRunAtOnceWithStatus15) {
  struct Case {
    std::string qel_port;
    std::vector<std::string> arguments;
    std::string line;
  };
  std::string port = free_port();
  const Case cases[] = {
      {"/dev/ttyNOSUCH", {"/P"}, "  ERROR(15) Cannot open /dev/ttyNOSUCH: No such file or directory\n"},
      {"/dev/null", {"/Q"}, "  ERROR(15) Cannot use /dev/null: not a serial device\n"},
      {"socket://127.0.0.1:" + port,
       {"/P"},
       "  ERROR(15) Cannot connect to socket://127.0.0.1:" + port + ": Connection refused\n"},
      {"socket://nowhere",
       {"/P"},
       "  ERROR(15) QEL_PORT=socket://nowhere is not of the form socket://HOST:PORT; QEL_PORT names a device "
       "(QEL_PORT=/dev/ttyUSB0), socket://HOST:PORT or rfc2217://HOST:PORT\n"},
      {"",
       {"/P", "/A=2A0"},
       "  ERROR(15) no serial line for the port at 0x2A0: set QEL_PORT to a device (QEL_PORT=/dev/ttyUSB0), "
       "socket://HOST:PORT or rfc2217://HOST:PORT\n"},
  };
  for (const Case& c : cases) {
    ChildProcess program(QEL_BIN, c.arguments, {"QEL_PORT=" + c.qel_port});
    EXPECT_EQ(program.wait(5000), 15) << c.qel_port << "\n" << program.output();
    EXPECT_NE(program.output().find(c.line), std::string::npos) << program.output();
    // One line, and not the handshake's own failure after its ten-second window.
    EXPECT_EQ(program.output().find("Handshake failed"), std::string::npos) << program.output();
    EXPECT_EQ(count_of(program.output(), "ERROR("), 1) << program.output();
  }
}

TEST(QelLineOpen, TheUsualDeviceOfAComPortThatCannotBeOpenedPointsAtQelPort) {
  if (access("/dev/ttyS3", F_OK) == 0) GTEST_SKIP() << "this machine has a /dev/ttyS3";
  ChildProcess program(QEL_BIN, {"/P", "/C=4"}, {"QEL_PORT="});
  EXPECT_EQ(program.wait(5000), 15) << program.output();
  EXPECT_NE(program.output().find("  ERROR(15) Cannot open /dev/ttyS3: No such file or directory (QEL_PORT is not "
                                  "set, so COM4 is /dev/ttyS3: set QEL_PORT to the modem's line, such as a name in "
                                  "/dev/serial/by-id/)\n"),
            std::string::npos)
      << program.output();
}

// The flash is faster than the line, so the line sets the pace.
void full_size_download_at_the_line_rate(Via via, const char* route) {
  std::vector<std::string> options = quick_modem({"--loader", QEL_LOADER_HEX_FILE, "--modem-code", QEL_MODEM_HEX_FILE});
  Outcome run = run_download(QEL_BIN, options, via, {"/P", "/B=115200"}, 300000);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_TRUE(accepted_both_stages(run.report)) << run.report;
  EXPECT_EQ(count_of(run.report, "\"bit_rate\": 115200, \"probe_rate\": 19200, "), 2) << run.report;
  std::printf("full-size download %s at 115200 bit/s: %.2f s wall, %.3f s CPU (%.2f %% of a core)\n", route, run.wall,
              run.cpu, 100.0 * run.cpu / run.wall);
}

TEST(QelOverLineFullSize, WholeDownloadOverAPseudoTerminalAgainstTheLineRate) {
  full_size_download_at_the_line_rate(Via::pty, "over a pseudo-terminal");
}

TEST(QelOverLineFullSize, WholeDownloadThroughSer2netWithRfc2217AgainstTheLineRate) {
  full_size_download_at_the_line_rate(Via::ser2net, "through ser2net with rfc2217://");
}

}  // namespace
}  // namespace qel_line_test
