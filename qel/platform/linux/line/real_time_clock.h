#pragma once
// The emulated PC's clock in real time: microseconds on the monotonic clock since the clock started,
// and a waiting program sleeps in ppoll() on the host line until the machine's next event, the next
// byte the line may put on the wire, or data from the line, whichever comes first.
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
    void spend(pc::Micros) override; // real time passes by itself
    void pause(pc::Micros cost, pc::Micros next_event) override;

private:
    // Sleeps until the descriptor (if any) is ready or deadline has come; revents is filled in.
    void sleep_until(pc::Micros deadline, pollfd& watched, nfds_t count) const;

    pc::Micros start_;
    LineTrace& trace_;
    HostLinePeer* peer_ = nullptr;
    std::function<void()> observer_;
};

} // namespace line
