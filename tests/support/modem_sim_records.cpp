/*
 * Picks values out of the report and the trace by plain text search, so the spacing after a key's
 * colon must match exactly.
 */
#include "tests/support/modem_sim_records.h"

#include <cstdlib>
#include <sstream>

long json_number(const std::string& json, const std::string& key, size_t from) {
  const size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return -1;
  // The 4 covers two quotes, the colon and the space: for stage, the number starts 9 characters
  // after at.
  return std::strtol(json.c_str() + at + key.size() + 4, nullptr, 10);
}

std::vector<size_t> stage_offsets(const std::string& json) {
  std::vector<size_t> offsets;
  for (size_t at = json.find("{\"stage\": "); at != std::string::npos; at = json.find("{\"stage\": ", at + 1)) {
    offsets.push_back(at);
  }
  return offsets;
}

long bytes_sent_after(const std::string& trace, const std::string& reply) {
  std::istringstream lines(trace);
  std::string seconds, direction, byte;
  long after = -1;
  while (lines >> seconds >> direction >> byte) {
    // Only the first reply starts the count; later ones neither reset nor add to it.
    if (after < 0 && direction == ">" && byte == reply)
      after = 0;
    else if (after >= 0 && direction == "<")
      ++after;
    lines.ignore(1 << 20, '\n');
  }
  return after;
}

double stream_seconds(const std::string& trace, const std::vector<std::string>& command, long count) {
  std::istringstream lines(trace);
  std::string seconds, direction, byte;
  size_t matched = 0;
  long streamed = -1;
  double first = 0;
  while (lines >> seconds >> direction >> byte) {
    lines.ignore(1 << 20, '\n');
    if (direction != "<") continue;
    if (streamed < 0) {
      // On a mismatch the byte may itself begin the command: for 41 54, the bytes 41 41 54 still
      // match.
      matched = byte == command[matched] ? matched + 1 : (byte == command[0] ? 1 : 0);
      if (matched == command.size()) streamed = 0;
      continue;
    }
    // The first byte after the command sets the start, so a count of 1 gives 0 seconds.
    if (streamed == 0) first = std::stod(seconds);
    if (++streamed == count) return std::stod(seconds) - first;
  }
  return -1;
}
