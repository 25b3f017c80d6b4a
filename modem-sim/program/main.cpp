// modem-sim: the simulated modem in real time, on a pseudo-terminal or a TCP connection.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "modem-sim/engine/modem.h"
#include "modem-sim/program/sim_options.h"
#include "modem-sim/engine/report_json.h"
#include "modem-sim/program/session.h"
#include "modem-sim/program/trace.h"

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a PC that hangs up ends the session, not the program
  const modem_sim::ParsedOptions parsed = modem_sim::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::fprintf(stderr, "modem-sim: %s\nTry 'modem-sim --help'.\n", parsed.error.c_str());
    return 2;
  }
  const modem_sim::ProgramOptions& options = parsed.options;
  if (options.help) {
    std::fputs(modem_sim::usage_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs("modem-sim (Velmont tools) " MODEM_SIM_VERSION "\nCopyright (c) Velmont.\n", stdout);
    return 0;
  }
  modem_sim::Trace trace;
  if (!options.trace_path.empty() && !trace.open(options.trace_path)) {
    std::fprintf(stderr, "modem-sim: cannot write the trace %s\n", options.trace_path.c_str());
    return 1;
  }
  // Opened now, so that a path that cannot be written is found before the session, not after it.
  std::ofstream report;
  if (!options.report_path.empty()) {
    report.open(options.report_path);
    if (!report) {
      std::fprintf(stderr, "modem-sim: cannot write the report %s: %s\n", options.report_path.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  modem_sim::Modem modem(options.config);
  const int status = modem_sim::run_session(options, modem, trace);
  if (report.is_open()) {
    report << modem_sim::report_json(modem.report());
    report.close();
    if (!report) {
      std::fprintf(stderr, "modem-sim: cannot write the report %s\n", options.report_path.c_str());
      return 1;
    }
  }
  return status;
}
