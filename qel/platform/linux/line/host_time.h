#pragma once
// The host's one clock and one way to wait, for the lines and the real-time machine alike:
// std::chrono::steady_clock, and poll() that a signal neither shortens nor ends (an interrupted
// wait goes on for what is left of it).
#include <cstdint>
#include <poll.h>

namespace line {

// Microseconds on the steady clock, from an arbitrary start.
int64_t host_micros();

// Waits until one of count descriptors is ready or timeout_us has passed, and returns what poll()
// returns (0 when the time is up). With count 0 it is the one sleep.
int wait_ready(pollfd* descriptors, nfds_t count, int64_t timeout_us);
inline void sleep_micros(int64_t micros) { wait_ready(nullptr, 0, micros); }

}  // namespace line
