/*
 * Judges a finished QEL.EXE run from captured text alone: console output, exit statuses and the
 * simulator's JSON report. The stage checks fix the last message and the status first, then take
 * the offsets of the report's two stages and read figures from an offset on, index 0 being the
 * loader and 1 the modem code. They assert that there are two stages before using either index.
 * print_stream_figures() fails nothing; it only prints timings from the trace.
 */
#include "tests/support/qel_exe_outcome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "qel/images/image_layout.h"
#include "tests/support/modem_sim_records.h"

std::string last_line(const std::string& output) {
  // The search starts three characters before the end, so the final "\r\n" cannot match itself: in
  // "a\r\nb\r\n" it starts at 3, finds the break at 1 and "b\r\n" is returned. Output shorter than
  // three characters, or without an earlier break, comes back whole.
  const size_t end = output.size() >= 3 ? output.rfind("\r\n", output.size() - 3) : std::string::npos;
  return end == std::string::npos ? output : output.substr(end + 2);
}

void expect_platform_refused(const QelExeOutcome& run) {
  // The whole output is compared, not just its last line, so a single line about transmitting
  // would fail the check.
  EXPECT_EQ(run.output, "  Looking for modem...\r\n  ERROR(16) Modem platform not compatible with QEL\r\n");
  EXPECT_EQ(run.exit_status, 16);
  EXPECT_NE(run.modem_report.find("\"refused\": true"), std::string::npos) << run.modem_report;
}

void expect_ended_by_a_bad_crc_report(const QelExeOutcome& run) {
  EXPECT_EQ(last_line(run.output), "  ERROR(25) Modem reports bad CRC\r\n") << run.output;
  EXPECT_EQ(run.exit_status, 25);
  const std::vector<size_t> stages = stage_offsets(run.modem_report);
  // An ASSERT leaves this function at once, which keeps stages[0] below from reading an empty
  // vector.
  ASSERT_EQ(stages.size(), 2u) << run.modem_report;
  // 20 is what the complete download expects of both stages, so the loader passed and the bad CRC
  // belongs to the second stage.
  EXPECT_EQ(json_number(run.modem_report, "final_report", stages[0]), 20);
}

void expect_stalled_by_xoff(const QelExeOutcome& run) {
  EXPECT_EQ(last_line(run.output), "  ERROR(13) Modem not responding\r\n") << run.output;
  EXPECT_EQ(run.exit_status, 13);
  const std::string& report = run.modem_report;
  const std::vector<size_t> stages = stage_offsets(report);
  ASSERT_EQ(stages.size(), 2u) << report;
  EXPECT_EQ(json_number(report, "xoff_sent", stages[1]), 1);
  EXPECT_EQ(json_number(report, "bytes_while_xoff", stages[1]), 0) << report;
  // The lower bound shows that the stall came well into the stream; without it, a run that stopped
  // at the first byte could pass too.
  EXPECT_GE(json_number(report, "bytes", stages[1]), 30000);
}

void expect_whole_download_with_the_script(const QelExeOutcome& run) {
  const std::string& out = run.output;
  EXPECT_EQ(run.exit_status, 0) << out;
  // Each text need only occur somewhere; their order is not checked.
  for (const char* line : {"  Transmitting Loader...\r\n", "\r\nWAITING FOR MODEM TO RESET...\r\n",
                           "Now running configuration file...\r\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
  }
  // The bar, then its 50 blocks: DOS function 06h writes to standard output, redirected here too.
  const std::string bar = "  Transmitting Modem Code...\r\n  " + std::string(50, '\xB0') + std::string(50, '\b') +
                          std::string(50, '\xDB') + "\r\n  Modem Calculating CRC...\r\n";
  // Fifty B0 characters, fifty backspaces to return to the bar's start and fifty DB characters
  // over them are sought as one unbroken string, so a stray character between them fails.
  EXPECT_NE(out.find(bar), std::string::npos) << out;
  EXPECT_EQ(last_line(out), "  Modem reports successful download!\r\n") << out;

  const std::string& report = run.modem_report;
  EXPECT_EQ(run.modem_exit, 0);
  // This is matched as literal JSON text: a third command, another order or different spacing in
  // the report would fail it.
  EXPECT_NE(report.find("\"command_lines\": [\"AT&F\", \"AT&W\"]"), std::string::npos) << report;
  const std::vector<size_t> stages = stage_offsets(report);
  ASSERT_EQ(stages.size(), 2u) << report;
  // The order must follow the report's stages, since both are indexed by the same loop counter.
  const long image_bytes[2] = {loader_length, static_cast<long>(modem_code_length)};
  for (int stage = 0; stage < 2; ++stage) {
    EXPECT_EQ(json_number(report, "bytes", stages[stage]), image_bytes[stage]) << "stage " << stage + 1;
    EXPECT_EQ(json_number(report, "final_report", stages[stage]), 20) << "stage " << stage + 1;
    EXPECT_EQ(json_number(report, "checksum_errors", stages[stage]), 0);
    EXPECT_EQ(json_number(report, "malformed_records", stages[stage]), 0);
    EXPECT_EQ(json_number(report, "bytes_while_xoff", stages[stage]), 0);
    EXPECT_EQ(json_number(report, "overruns", stages[stage]), 0);
  }
}

void print_stream_figures(const std::string& machine, const QelExeOutcome& run, unsigned bit_rate) {
  const char* name = machine.c_str();
  const double line_seconds_per_byte = 10.0 / bit_rate;  // 8 data bits, start and stop bit
  // The minimum counts length - 1 byte times, the gaps between the first byte and the last: 1001
  // bytes at 9600 bit/s need 1000 * 10 / 9600, about 1.04 s.
  std::printf("%s: loader streamed in %.2f s, line minimum %.2f s\n", name,
              stream_seconds(run.modem_trace, {"02", "49", QEL_LOADER_GUARD_HEX}, loader_length),
              (loader_length - 1) * line_seconds_per_byte);
  std::printf("%s: modem code streamed in %.2f s, line minimum %.2f s\n", name,
              stream_seconds(run.modem_trace, {"04", "55", QEL_MODEM_GUARD_HEX}, static_cast<long>(modem_code_length)),
              (modem_code_length - 1) * line_seconds_per_byte);
  const std::vector<size_t> stages = stage_offsets(run.modem_report);
  // A run that broke off early still gets its timings printed; only the figures that need both
  // stages are left out.
  if (stages.size() != 2) return;
  std::printf("%s: XOFF sent by the modem: %ld in the loader, %ld in the modem code\n", name,
              json_number(run.modem_report, "xoff_sent", stages[0]),
              json_number(run.modem_report, "xoff_sent", stages[1]));
}
