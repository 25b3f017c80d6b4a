#include "real_time_clock.h"

#include <algorithm>

#include "restore_on_signal.h"

namespace line {
namespace {

constexpr pc::Micros quiet_wait = 10000;

} // namespace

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
            watched.events = static_cast<short>(POLLIN | (peer_->wants_to_write() ? POLLOUT : 0));
            count = 1;
        }
    }
    pc::Micros now = clock_.now();
    if (deadline <= now) return;
    // Work that need not be done at every byte is done while the line is quiet.
    if (deadline - now >= quiet_wait) {
        trace_.flush();
        restore_on_signal_keep_armed();
    }
    clock_.wait(deadline, &watched, count);
    if (peer_ != nullptr && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) peer_->mark_readable();
}

} // namespace line
