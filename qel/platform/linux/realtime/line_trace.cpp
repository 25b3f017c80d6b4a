/*
 * Writes the line's traffic as text through a stdio stream and gives the trace up at the first
 * failure it notices. The stream pointer is the switch: while it is null, before a successful open
 * and after close, sent, received and event write nothing. Their print results are not checked;
 * the stream's error flag keeps a failure until flush or close looks at it, and a failing flush
 * closes the trace.
 */
#include "qel/platform/linux/realtime/line_trace.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace realtime {

LineTrace::~LineTrace() { close(); }

void LineTrace::close() {
  if (file_ == nullptr) return;
  bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0;
  // Saved before fclose, which may change errno.
  int failure = errno;
  failed = std::fclose(file_) != 0 || failed;
  file_ = nullptr;
  if (failed)
    std::fprintf(stderr, "qel: cannot write the trace %s: %s; the trace stops here\n", path_.c_str(),
                 std::strerror(failure));
}

bool LineTrace::open(const std::string& path, const std::string& line_shown, std::string& error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = "Cannot write the trace " + path + ": " + std::strerror(errno);
    return false;
  }
  std::fprintf(file_, "# qel line trace of %s: seconds, tx/rx (from the PC), byte, bit rate\n", line_shown.c_str());
  return true;
}

void LineTrace::sent(uint64_t micros, uint8_t value, uint32_t bit_rate) { byte(micros, "tx", value, bit_rate); }

void LineTrace::received(uint64_t micros, uint8_t value, uint32_t bit_rate) { byte(micros, "rx", value, bit_rate); }

void LineTrace::event(uint64_t micros, const std::string& text) {
  if (file_ == nullptr) return;
  // The fraction is padded to six digits, so 5000042 prints as 5.000042 and not as 5.42.
  std::fprintf(file_, "%5" PRIu64 ".%06" PRIu64 " -- %s\n", micros / 1000000, micros % 1000000, text.c_str());
}

void LineTrace::flush() {
  if (file_ != nullptr && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) close();
}

void LineTrace::byte(uint64_t micros, const char* direction, uint8_t value, uint32_t bit_rate) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%5" PRIu64 ".%06" PRIu64 " %s %02X %" PRIu32 "\n", micros / 1000000, micros % 1000000, direction,
               value, bit_rate);
}

}  // namespace realtime
