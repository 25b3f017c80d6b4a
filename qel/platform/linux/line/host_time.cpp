/*
 * Reads the steady clock in microseconds and builds on it a ppoll() wait that keeps to one
 * deadline, however often signals interrupt it.
 */
#include "qel/platform/linux/line/host_time.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace line {

int64_t host_micros() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
}

int wait_ready(pollfd* descriptors, nfds_t count, int64_t timeout_us) {
  int64_t deadline = host_micros() + timeout_us;
  for (;;) {
    int64_t left = deadline - host_micros();
    // A signal late in the wait can leave the deadline already past, and ppoll() refuses a
    // negative timeout with EINVAL.
    if (left < 0) left = 0;
    timespec timeout{static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000L};
    int ready = ::ppoll(descriptors, count, &timeout, nullptr);
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

}  // namespace line
