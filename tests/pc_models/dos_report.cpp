/*
 * Turns the raw debug port bytes into a report in one pass. Plain bytes go to the output of the
 * latest step; a mark byte and the letter after it open a step, set its status, or end the parse
 * with a fault or the finish.
 */
#include "tests/pc_models/dos_report.h"

#include <cstdlib>

namespace {

const char mark = '\x01';

// The text from `at` up to the next line feed, and `at` moved past it.
std::string marker_text(const std::string& bytes, size_t& at) {
  const size_t end = bytes.find('\n', at);
  const size_t stop = end == std::string::npos ? bytes.size() : end;
  std::string text = bytes.substr(at, stop - at);
  // Without a line feed, `at` stops at the size, not beyond it.
  at = stop == bytes.size() ? stop : stop + 1;
  return text;
}

}  // namespace

DosReport parse_dos_report(const std::string& bytes) {
  DosReport report;
  const std::string boot_marker = std::string(1, mark) + "B\n";
  size_t at = bytes.find(boot_marker);
  if (at == std::string::npos) return report;
  report.booted = true;
  at += boot_marker.size();
  while (at < bytes.size() && !report.finished && report.fault.empty()) {
    const char byte = bytes[at++];
    if (byte != mark) {
      if (!report.steps.empty()) report.steps.back().output += byte;
      continue;
    }
    // The bytes may end in the middle of a marker.
    if (at == bytes.size()) break;
    const char kind = bytes[at++];
    if (kind == '1') {
      // Stands for a literal mark byte in a program's output.
      if (!report.steps.empty()) report.steps.back().output += mark;
    } else if (kind == 'S') {
      report.steps.push_back({marker_text(bytes, at), "", -1});
    } else if (kind == 'E') {
      const std::string status = marker_text(bytes, at);
      if (!report.steps.empty()) report.steps.back().exit_status = std::atoi(status.c_str());
    } else if (kind == 'F') {
      report.fault = marker_text(bytes, at);
      // An empty fault means none, so it needs some text.
      if (report.fault.empty()) report.fault = "(a fault without text)";
    } else if (kind == 'D') {
      report.finished = true;
    }
  }
  return report;
}
