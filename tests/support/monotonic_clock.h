#pragma once
// Seconds of the monotonic clock, for tests that time a run from outside it.
#include <time.h>

inline double monotonic_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
