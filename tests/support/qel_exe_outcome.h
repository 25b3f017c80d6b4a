// What a run of QEL.EXE against modem-sim leaves, on whichever machine ran it (DOSBox, QEMU,
// Bochs), and the checks of it that the machines share. What only one machine can show (its
// vectors, its line's rates) stays with its tests.
#pragma once

#include <string>

struct QelExeOutcome {
  std::string output;  // QEL.EXE's standard output
  int exit_status = -1;
  std::string modem_report;  // modem-sim's JSON report
  std::string modem_trace;
  int modem_exit = -1;  // -1 when modem-sim was still running and was killed
};

// The output's last line, with its line end.
std::string last_line(const std::string& output);

// The modem's platform is refused before anything is sent: ERROR(16).
void expect_platform_refused(const QelExeOutcome& run);
// The loader went through and the modem's report of a bad CRC ended the modem code's stream:
// ERROR(25). Fatal (for ASSERT_NO_FATAL_FAILURE) when the report lacks its two stages.
void expect_ended_by_a_bad_crc_report(const QelExeOutcome& run);
// The modem sent XOFF in the modem code and never XON: ERROR(13), and nothing was sent behind the
// XOFF. Fatal when the report lacks its two stages.
void expect_stalled_by_xoff(const QelExeOutcome& run);
// Both images went through whole (the loader, the bar of the modem code, the CRC) and the script's
// two lines reached the restarted modem. Fatal when the report lacks its two stages.
void expect_whole_download_with_the_script(const QelExeOutcome& run);

// Prints how long each image took to stream against the line's minimum at the bit rate, and the
// XOFFs the modem sent, each line led by the machine's name.
void print_stream_figures(const std::string& machine, const QelExeOutcome& run, unsigned bit_rate);
