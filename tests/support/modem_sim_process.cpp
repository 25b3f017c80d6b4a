/*
 * Builds the simulator's command line, runs it as a child process and learns where to reach it
 * from the first line it prints.
 */
#include "tests/support/modem_sim_process.h"

#include <cstdlib>

namespace {

const int start_timeout_ms = 10000;

std::vector<std::string> arguments_for(const std::vector<std::string>& options, const std::string& report_path,
                                       ModemSimProcess::Line line) {
  std::vector<std::string> arguments;
  if (!report_path.empty()) arguments = {"--report", report_path};
  if (line == ModemSimProcess::Line::tcp) {
    // Port 0 lets the system pick a free port, so the real number is known only from the output.
    arguments.insert(arguments.end(), {"--listen", "127.0.0.1:0"});
  } else {
    arguments.push_back("--pty");
  }
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

ChildOptions errors_to_the_test() {
  ChildOptions options;
  // Kept out of the output, where an error message could be taken for the first line.
  options.errors = ChildOptions::Errors::to_the_test;
  return options;
}

}  // namespace

ModemSimProcess::ModemSimProcess(const std::string& program, const std::vector<std::string>& options,
                                 const std::string& report_path, Line line)
    : process_(program, arguments_for(options, report_path, line), errors_to_the_test()),
      kind_(line),
      line_(process_.first_line(start_timeout_ms)) {
  if (line == Line::pty) return;
  const size_t colon = line_.rfind(':');
  if (colon != std::string::npos) port_ = static_cast<uint16_t>(std::atoi(line_.c_str() + colon + 1));
}

// With no time to wait, a simulator that is still running is killed.
ModemSimProcess::~ModemSimProcess() { finish(0); }

int ModemSimProcess::finish(int timeout_seconds) { return process_.wait(timeout_seconds * 1000); }
