/*
 * Counts microseconds from the clock's own construction and sleeps in ppoll() towards a deadline
 * on that same count.
 */
#include "real_clock.h"

#include <cerrno>
#include <time.h>

namespace line {
namespace {

Micros monotonic_micros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<Micros>(now.tv_sec) * 1000000ULL + static_cast<Micros>(now.tv_nsec) / 1000ULL;
}

} // namespace

RealClock::RealClock() : start_(monotonic_micros()) {}

Micros RealClock::now() const { return monotonic_micros() - start_; }

void RealClock::wait(Micros deadline, pollfd* descriptors, nfds_t count) const {
    // Cleared first because the early returns skip a finished ppoll(), and the caller would
    // otherwise read old readiness.
    for (nfds_t i = 0; i < count; ++i) descriptors[i].revents = 0;
    Micros current = now();
    if (current >= deadline) return;
    // Micros is unsigned, so the test above has to come first: a past deadline would wrap to a
    // huge wait.
    Micros left = deadline - current;
    timespec timeout{static_cast<time_t>(left / 1000000ULL), static_cast<long>(left % 1000000ULL) * 1000L};
    while (ppoll(descriptors, count, &timeout, nullptr) < 0 && errno == EINTR) {
        current = now();
        if (current >= deadline) return;
        left = deadline - current;
        timeout = {static_cast<time_t>(left / 1000000ULL), static_cast<long>(left % 1000000ULL) * 1000L};
    }
}

} // namespace line
