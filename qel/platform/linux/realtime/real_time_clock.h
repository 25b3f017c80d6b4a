#pragma once
// The emulated PC's clock in real time: microseconds on the host's steady clock since the clock
// started, less the time the machine was held for its line (below).
// A waiting program sleeps in ppoll() on the host line until shortly before the machine's next
// event, the next byte the line may put on the wire, or data from the line, whichever comes first.
// On waking it may run ahead of real time for a millisecond (emulated time jumps from event to
// event), so that one wake-up serves a millisecond of bytes and one write a seventh of it instead
// of one each; the line is looked at for an XOFF at each such write. A wake-up that comes late
// costs the line nothing: emulated time goes on from the event it waited for and catches up,
// unless it has fallen more than four milliseconds behind.
// While the host holds more than about a millisecond of bytes not yet on their way (a device
// behind its rate, a socket whose far end reads nothing), the machine is held: emulated time
// stands until the queue is down again, so no backlog builds up that an XOFF could not stop. A
// line that takes nothing for longer than the program could ever wait is given up as lost.
#include <functional>
#include <poll.h>

#include "qel/platform/linux/pc/clock.h"
#include "qel/platform/linux/realtime/host_line_peer.h"
#include "qel/platform/linux/realtime/line_trace.h"

namespace realtime {

class RealTimeClock : public pc::Clock {
 public:
  // The longest the machine is held for a line that takes nothing: past the program's longest
  // window (252 ticks, 13.8 s).
  static constexpr int longest_stall_seconds = 15;

  explicit RealTimeClock(LineTrace& trace);
  // The line whose descriptor and pacing the waits watch; may be none.
  void watch(HostLinePeer* peer) { peer_ = peer; }
  // Called whenever the program has done something: at every port access and wait pass.
  void on_pass(std::function<void()> observer) { observer_ = std::move(observer); }

  pc::Micros now() const override;
  void spend(pc::Micros) override;  // real time passes by itself
  void pause(pc::Micros cost, pc::Micros next_event) override;

 private:
  // Waits a little for the host's queue to go down, emulated time standing meanwhile.
  void hold_for_line(pc::Micros excess, pollfd& watched, nfds_t count);
  // Writes the held bytes and notes data waiting on the line, without sleeping.
  void look_at_line(pollfd& watched, nfds_t count);
  // Sleeps until the descriptor (if any) is ready or deadline has come; revents is filled in.
  void sleep_until(pc::Micros deadline, pollfd& watched, nfds_t count) const;

  pc::Micros real_now() const;

  int64_t start_;
  int64_t held_ = 0;            // host microseconds the machine stood for its line
  int64_t stalled_since_ = -1;  // when the current hold began, on the host's clock
  pc::Micros reached_ = 0;      // the last event the machine's waits have reached
  pc::Micros burst_end_ = 0;    // how far ahead the machine may run before it sleeps again
  pc::Micros looked_at_ = 0;    // when the burst last wrote and looked at the line
  LineTrace& trace_;
  HostLinePeer* peer_ = nullptr;
  std::function<void()> observer_;
};

}  // namespace realtime
