/*
 * Lets the emulated PC's waits take real time. pause() runs the observer, then sleeps in ppoll()
 * until the next machine event, the peer's next send time or activity on its descriptor, whichever
 * comes first, and tells the peer when the descriptor has something to read. Longer waits also
 * serve to flush the trace and to put the signal handlers back in front.
 */
#include "real_time_clock.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <time.h>

#include "restore_on_signal.h"

namespace line {
namespace {

constexpr pc::Micros quiet_wait = 10000;

pc::Micros monotonic_micros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<pc::Micros>(now.tv_sec) * 1000000ULL + static_cast<pc::Micros>(now.tv_nsec) / 1000ULL;
}

timespec duration(pc::Micros micros) {
    return {static_cast<time_t>(micros / 1000000ULL), static_cast<long>(micros % 1000000ULL) * 1000L};
}

} // namespace

RealTimeClock::RealTimeClock(LineTrace& trace) : start_(monotonic_micros()), trace_(trace) {}

pc::Micros RealTimeClock::now() const { return monotonic_micros() - start_; }

void RealTimeClock::spend(pc::Micros) {
    if (observer_) observer_();
}

void RealTimeClock::pause(pc::Micros, pc::Micros next_event) {
    if (observer_) observer_();
    pc::Micros deadline = next_event;
    pollfd watched{-1, 0, 0};
    nfds_t count = 0;
    if (peer_ != nullptr) {
        deadline = std::min(deadline, peer_->next_send_time());
        if (peer_->descriptor() >= 0) {
            watched.fd = peer_->descriptor();
            // POLLOUT is asked for only on demand, since a descriptor that can take output would
            // end the sleep at once.
            watched.events = static_cast<short>(POLLIN | (peer_->wants_to_write() ? POLLOUT : 0));
            count = 1;
        }
    }
    pc::Micros current = now();
    if (deadline <= current) return;
    // Work that need not be done at every byte is done while the line is quiet.
    if (deadline - current >= quiet_wait) {
        trace_.flush();
        restore_on_signal_keep_armed();
    }
    // sleep_until() reads the clock again, so time spent on the work above comes off the sleep.
    sleep_until(deadline, watched, count);
    // poll() reports POLLHUP and POLLERR unasked; they are passed on like input.
    if (peer_ != nullptr && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) peer_->mark_readable();
}

void RealTimeClock::sleep_until(pc::Micros deadline, pollfd& watched, nfds_t count) const {
    watched.revents = 0;
    for (;;) {
        pc::Micros current = now();
        if (current >= deadline) return;
        timespec timeout = duration(deadline - current);
        if (ppoll(&watched, count, &timeout, nullptr) >= 0 || errno != EINTR) return;
    }
}

} // namespace line
