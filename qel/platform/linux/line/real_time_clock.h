#pragma once
// The emulated PC's clock in real time: microseconds on the monotonic clock since the clock started.
// A waiting program sleeps in ppoll() on the host line until shortly before the machine's next
// event, the next byte the line may put on the wire, or data from the line, whichever comes first.
// On waking it may run ahead of real time for a millisecond (emulated time jumps from event to
// event), so that one wake-up serves a millisecond of bytes and one write a seventh of it instead
// of one each; the line is looked at for an XOFF at each such write. A wake-up that comes late
// costs the line nothing: emulated time goes on from the event it waited for and catches up,
// unless it has fallen more than four milliseconds behind.
#include <functional>
#include <poll.h>

#include "host_line_peer.h"
#include "line_trace.h"
#include "qel/platform/linux/pc/clock.h"

namespace line {

class RealTimeClock : public pc::Clock {
 public:
  explicit RealTimeClock(LineTrace& trace);
  // The line whose descriptor and pacing the waits watch; may be none.
  void watch(HostLinePeer* peer) { peer_ = peer; }
  // Called whenever the program has done something: at every port access and wait pass.
  void on_pass(std::function<void()> observer) { observer_ = std::move(observer); }

  pc::Micros now() const override;
  void spend(pc::Micros) override;  // real time passes by itself
  void pause(pc::Micros cost, pc::Micros next_event) override;

 private:
  // Writes the held bytes and notes data waiting on the line, without sleeping.
  void look_at_line(pollfd& watched, nfds_t count);
  // Sleeps until the descriptor (if any) is ready or deadline has come; revents is filled in.
  void sleep_until(pc::Micros deadline, pollfd& watched, nfds_t count) const;

  pc::Micros real_now() const;

  pc::Micros start_;
  pc::Micros reached_ = 0;    // the last event the machine's waits have reached
  pc::Micros burst_end_ = 0;  // how far ahead the machine may run before it sleeps again
  pc::Micros looked_at_ = 0;  // when the burst last wrote and looked at the line
  LineTrace& trace_;
  HostLinePeer* peer_ = nullptr;
  std::function<void()> observer_;
};

}  // namespace line
