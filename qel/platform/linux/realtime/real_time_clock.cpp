#include "qel/platform/linux/realtime/real_time_clock.h"

#include <algorithm>

#include "qel/platform/linux/line/host_time.h"

namespace realtime {
namespace {

constexpr pc::Micros quiet_wait = 10000;
// How far emulated time may run ahead of real time after a wake-up, and how long before an event
// the sleep ends, so that a wake-up a little late still finds the transmitter fed.
constexpr pc::Micros burst_length = 1000;
constexpr pc::Micros wake_early = 250;
// How far emulated time may fall behind real time before it skips ahead.
constexpr pc::Micros longest_lag = 4000;
// Within a burst the held bytes leave and the line is looked at this often, in emulated time: an
// XOFF is noticed, and no more than a few bytes wait behind it, as on a PC.
constexpr pc::Micros look_interval = 150;
// While the machine is held, the host's queue is looked at again at least this often.
constexpr pc::Micros longest_hold_step = 2000;

}  // namespace

RealTimeClock::RealTimeClock(LineTrace& trace) : start_(line::host_micros()), trace_(trace) {}

pc::Micros RealTimeClock::real_now() const {
  return static_cast<pc::Micros>(std::max<int64_t>(0, line::host_micros() - start_ - held_));
}

pc::Micros RealTimeClock::now() const {
  pc::Micros real = real_now();
  return std::max(reached_, real > longest_lag ? real - longest_lag : 0);
}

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
  pc::Micros excess = peer_ != nullptr ? peer_->queue_excess_time() : 0;
  if (excess > 0) return hold_for_line(excess, watched, count);
  stalled_since_ = -1;
  pc::Micros real = real_now();
  // Within the burst, or too close for a sleep to end before it: no system call at all.
  if (deadline <= std::max(real + wake_early, burst_end_)) {
    reached_ = std::max(reached_, deadline);
    if (peer_ != nullptr && reached_ >= looked_at_ + look_interval) look_at_line(watched, count);
    return;
  }
  // The bytes of the burst leave together, before the sleep.
  if (peer_ != nullptr) {
    peer_->write_held(now());
    if (peer_->descriptor() < 0) count = 0;
    if (peer_->wants_to_write()) watched.events = static_cast<short>(watched.events | POLLOUT);
  }
  // Work that need not be done at every byte is done while the line is quiet.
  if (deadline - real >= quiet_wait) trace_.flush();
  sleep_until(deadline - wake_early, watched, count);
  burst_end_ = real_now() + burst_length;
  looked_at_ = now();
  if (peer_ != nullptr && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) peer_->mark_readable();
}

void RealTimeClock::hold_for_line(pc::Micros excess, pollfd& watched, nfds_t count) {
  int64_t began = line::host_micros();
  if (stalled_since_ < 0) stalled_since_ = began;
  if (began - stalled_since_ > int64_t{longest_stall_seconds} * 1000000) {
    peer_->give_up_stalled(now(), longest_stall_seconds);
    return;
  }
  // Only the data on the line wakes the hold early: room to write is not what it waits for.
  watched.events = POLLIN;
  watched.revents = 0;
  line::wait_ready(&watched, count, static_cast<int64_t>(std::min(excess, longest_hold_step)));
  held_ += line::host_micros() - began;
  peer_->look_at_output_queue();
  burst_end_ = real_now() + burst_length;
  if ((watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) peer_->mark_readable();
}

void RealTimeClock::look_at_line(pollfd& watched, nfds_t count) {
  looked_at_ = reached_;
  peer_->write_held(now());
  if (count == 0 || peer_->descriptor() < 0) return;
  watched.events = POLLIN;
  if (line::wait_ready(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
    peer_->mark_readable();
}

void RealTimeClock::sleep_until(pc::Micros deadline, pollfd& watched, nfds_t count) const {
  watched.revents = 0;
  pc::Micros current = real_now();
  line::wait_ready(&watched, count, static_cast<int64_t>(deadline > current ? deadline - current : 0));
}

}  // namespace realtime
