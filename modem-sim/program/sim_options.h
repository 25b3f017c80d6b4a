// The command line of the modem-sim program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modem-sim/engine/config.h"

namespace modem_sim {

struct ProgramOptions {
  enum class Transport { kNone, kListen, kPty };
  Transport transport = Transport::kNone;
  std::string host;
  std::string port;
  Config config;
  std::string trace_path;
  std::string report_path;
  // Both limits are in microseconds, 600 and 15 seconds, and the help text repeats them.
  Micros time_limit = 600000000;
  Micros idle_limit = 15000000;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  bool ok = false;
  ProgramOptions options;
  std::string error;  // one line, when !ok
};

// Expects the arguments without the program's name, which would be refused as an unknown option.
// Use the options only when ok is set.
ParsedOptions parse_options(const std::vector<std::string>& arguments);

std::string usage_text();

}  // namespace modem_sim
