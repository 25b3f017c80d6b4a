#pragma once
// QEL_TRACE: one line per byte on the host line, both directions, for diagnosing a real modem.
//   "   12.345678 tx 51 19200"  seconds since the line was opened, direction seen from the PC
//                               (tx sent, rx received), the byte in hex, the bit rate it went at.
// Other events (rate changes, a lost line) are lines whose second field is "--".
// A trace that cannot be written (a full disk) is said once on standard error and then given up;
// the download goes on.
#include <cstdint>
#include <cstdio>
#include <string>

namespace realtime {

class LineTrace {
 public:
  LineTrace() = default;
  LineTrace(const LineTrace&) = delete;
  LineTrace& operator=(const LineTrace&) = delete;
  ~LineTrace();

  // Starts a trace into path for the line shown as line_shown. On failure error holds one line.
  bool open(const std::string& path, const std::string& line_shown, std::string& error);

  void sent(uint64_t micros, uint8_t byte, uint32_t bit_rate);
  void received(uint64_t micros, uint8_t byte, uint32_t bit_rate);
  void event(uint64_t micros, const std::string& text);
  // Pushes buffered lines to the file; called before the machine goes to sleep.
  void flush();

 private:
  void byte(uint64_t micros, const char* direction, uint8_t byte, uint32_t bit_rate);
  void close();

  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace realtime
