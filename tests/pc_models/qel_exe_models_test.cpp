// QEL.EXE end to end on QEMU and Bochs, booting the tests' small DOS, with modem-sim at the far end
// of COM1. QEMU takes modem-sim's pseudo-terminal as a host serial device and sets its rate from
// the guest's divisor, so modem-sim checks the rate of every byte as it reads it. Bochs sets no rate
// on a terminal (its term mode leaves it at 0, and modem-sim then checks nothing), so it dials
// modem-sim over TCP (its socket mode) and the rate of every byte is read from its serial port's
// log, against the handshake's table of rates. Each run is PROBE STATE, QEL.EXE, PROBE STATE.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/modem_sim_process.h"
#include "tests/support/modem_sim_records.h"
#include "tests/pc_models/pc_model_session.h"
#include "tests/support/probe_report.h"
#include "tests/support/qel_exe_outcome.h"

namespace {

const int model_timeout_seconds = 120;
const uint32_t chosen_rate = 115200;
const char qel_command[] = "QEL.EXE /q /c=1 /b=115200";

// A run against modem-sim: the simulator with the options, the model with the commands.
struct ModelRun {
  PcModelSession pc;
  ModemSimProcess modem;
  int modem_exit = -1;

  ModelRun(PcModel model, const std::vector<std::string>& options)
      : pc(model),
        modem(MODEM_SIM, simulator_options(model, options, pc.directory()), pc.directory() + "/modem.json",
              model == PcModel::qemu ? ModemSimProcess::Line::pty : ModemSimProcess::Line::tcp) {
    pc.disk().add_file_from("QEL.EXE", QEL_EXE);
    pc.disk().add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
    if (model == PcModel::qemu) {
      pc.connect_com1_to_terminal(modem.terminal());
    } else {
      pc.connect_com1_to_tcp(modem.port());
    }
  }

  // PROBE STATE, then qel, then PROBE STATE again; true when all three ran. After the model has
  // switched itself off, the simulator ends and writes its report.
  bool run(const std::string& qel = qel_command) {
    if (modem.port() == 0 && modem.terminal().empty()) {
      ADD_FAILURE() << "modem-sim did not start";
      return false;
    }
    pc.disk().command("PROBE.EXE state");
    pc.disk().command(qel);
    pc.disk().command("PROBE.EXE state");
    const bool finished = pc.run(model_timeout_seconds);
    modem_exit = modem.finish(30);
    EXPECT_TRUE(finished) << pc.problem();
    return finished && pc.report().steps.size() == 3;
  }

  const DosStep& qel() const { return pc.report().steps[1]; }
  std::string given_back(unsigned divisor) const {
    return machine_not_given_back(pc.report().steps[0].output, pc.report().steps[2].output, 1, divisor);
  }
  std::string report() const { return read_file(pc.directory() + "/modem.json"); }
  std::string trace() const { return read_file(pc.directory() + "/modem.trace"); }
  QelExeOutcome outcome() const { return {qel().output, qel().exit_status, report(), trace(), modem_exit}; }

  // The simulator checks the images byte for byte and flashes faster than the line. QEMU does not
  // pace its line: it hands each byte on at once, and kilobytes can be on their way through the
  // terminal when an XOFF leaves, so a modem that needed XOFF there would lose bytes whatever qel
  // did (as over DOSBox's nullmodem); its flash keeps up with any speed QEMU reaches.
  static std::vector<std::string> simulator_options(PcModel model, std::vector<std::string> options,
                                                    const std::string& directory) {
    const std::vector<std::string> common = {"--loader",      QEL_LOADER_HEX_FILE,
                                             "--modem-code",  QEL_MODEM_HEX_FILE,
                                             "--write-speed", model == PcModel::qemu ? "10000000" : MODEM_WRITE_SPEED,
                                             "--buffer-size", MODEM_BUFFER_SIZE,
                                             "--gap-limit",   "5000",
                                             "--trace",       directory + "/modem.trace"};
    options.insert(options.end(), common.begin(), common.end());
    return options;
  }
};

// Where a model passes no rate on, its own log says at what rate each byte went: the handshake
// sends the probe "Q" at 19200 bit/s and hears its echo at 9600, once a handshake; every other
// byte, either way, goes at the chosen rate. Empty when every byte keeps to that.
std::string rates_off_the_handshake_table(const std::vector<SerialEvent>& events, int handshakes) {
  int probes = 0;
  int echoes = 0;
  std::string off;
  for (const SerialEvent& event : events) {
    if (event.bit_rate == chosen_rate) continue;
    if (event.sent && event.byte == 'Q' && event.bit_rate == 19200) {
      ++probes;
    } else if (!event.sent && event.byte == 'Q' && event.bit_rate == 9600) {
      ++echoes;
    } else if (off.size() < 400) {
      char text[64];
      std::snprintf(text, sizeof text, "%s %02X at %u; ", event.sent ? "PC" : "modem", event.byte, event.bit_rate);
      off += text;
    }
  }
  if (probes != handshakes || echoes != handshakes) {
    off += "probes at 19200: " + std::to_string(probes) + ", echoes at 9600: " + std::to_string(echoes) +
           ", handshakes: " + std::to_string(handshakes);
  }
  if (events.empty()) off = "no bytes in the model's log";
  return off;
}

// Bytes the PC wrote after the first `reply` it received; -1 when it received none.
long bytes_written_after(const std::vector<SerialEvent>& events, uint8_t reply) {
  long after = -1;
  for (const SerialEvent& event : events) {
    if (after < 0 && !event.sent && event.byte == reply)
      after = 0;
    else if (after >= 0 && event.sent)
      ++after;
  }
  return after;
}

class QelExeOnModel : public testing::TestWithParam<PcModel> {
 protected:
  // modem-sim checked the rates on QEMU's terminal; on Bochs the log is read here.
  void expect_rates_kept(const ModelRun& run, int handshakes) {
    if (GetParam() == PcModel::qemu) {
      EXPECT_NE(run.report().find("\"bit_rate\": 115200"), std::string::npos) << run.report();
      EXPECT_NE(run.report().find("\"violations\": []"), std::string::npos) << run.report();
    } else {
      EXPECT_EQ(rates_off_the_handshake_table(bochs_serial_events(run.pc.model_log(), chosen_rate), handshakes), "");
    }
  }
};

TEST_P(QelExeOnModel, AnIncompatiblePlatformIsRefused) {
  ModelRun run(GetParam(), {"--platform", "7"});
  ASSERT_TRUE(run.run());
  expect_platform_refused(run.outcome());
  EXPECT_EQ(run.given_back(1), "");
  expect_rates_kept(run, 1);
}

TEST_P(QelExeOnModel, AnErrorReportInTheModemCodeEndsTheRunWithItsStatus) {
  ModelRun run(GetParam(),
               {"--fault", "stream-byte", "--fault-stage", "2", "--fault-byte", "25", "--fault-count", "20000"});
  ASSERT_TRUE(run.run());
  EXPECT_EQ(run.given_back(1), "");
  const QelExeOutcome outcome = run.outcome();
  ASSERT_NO_FATAL_FAILURE(expect_ended_by_a_bad_crc_report(outcome));
  // The stream stopped at the report: what was on its way meanwhile still arrives (the ring's few
  // bytes), against the 300000 bytes that were still to come. QEMU hands every byte on at once, so
  // modem-sim's trace shows it; Bochs takes in what comes over its socket some milliseconds late,
  // so its own log shows when the report reached the UART and how many bytes qel wrote after it.
  const long late = GetParam() == PcModel::qemu
                        ? bytes_sent_after(outcome.modem_trace, "19")
                        : bytes_written_after(bochs_serial_events(run.pc.model_log(), chosen_rate), 0x19);
  std::printf("%s: bytes sent after the report 25 reached the PC: %ld (%ld reached the modem after it sent it)\n",
              pc_model_name(GetParam()), late, bytes_sent_after(outcome.modem_trace, "19"));
  EXPECT_GE(late, 0);
  EXPECT_LT(late, 300);
  expect_rates_kept(run, 2);
}

TEST_P(QelExeOnModel, AModemThatHoldsXoffStallsTheStreamWithNothingSentBehindIt) {
  ModelRun run(GetParam(), {"--fault", "xoff-forever", "--fault-stage", "2", "--fault-count", "30000"});
  ASSERT_TRUE(run.run());
  EXPECT_EQ(run.given_back(1), "");
  ASSERT_NO_FATAL_FAILURE(expect_stalled_by_xoff(run.outcome()));
  expect_rates_kept(run, 2);
}

TEST_P(QelExeOnModel, DownloadsBothImagesAt115200AndRunsTheScript) {
  ModelRun run(GetParam(), {});
  run.pc.disk().add_file("QMB.CFG", "AT&F\r\nAT&W\r\n");
  ASSERT_TRUE(run.run("QEL.EXE /c=1 /b=115200 /p"));
  std::printf("%s session with the whole download: %.1f s\n", pc_model_name(GetParam()), run.pc.seconds());
  EXPECT_EQ(run.given_back(1), "");
  const QelExeOutcome outcome = run.outcome();
  ASSERT_NO_FATAL_FAILURE(expect_whole_download_with_the_script(outcome));
  expect_rates_kept(run, 2);
  print_stream_figures(pc_model_name(GetParam()), outcome, chosen_rate);
}

INSTANTIATE_TEST_SUITE_P(Models, QelExeOnModel, testing::Values(PcModel::qemu, PcModel::bochs),
                         [](const testing::TestParamInfo<PcModel>& info) { return pc_model_name(info.param); });

}  // namespace
