#pragma once
// The emulated PC's clock in real time: the monotonic clock gives the time, and a waiting program
// sleeps in poll() on the host line until the machine's next event, the next byte the line may put
// on the wire, or data from the line, whichever comes first.
#include <functional>

#include "host_line_peer.h"
#include "line_trace.h"
#include "qel/platform/linux/pc/clock.h"
#include "real_clock.h"

namespace line {

class RealTimeClock : public pc::Clock {
public:
    RealTimeClock(const RealClock& clock, LineTrace& trace) : clock_(clock), trace_(trace) {}
    // The line whose descriptor and pacing the waits watch; may be none.
    void watch(HostLinePeer* peer) { peer_ = peer; }
    // Called whenever the program has done something: at every port access and wait pass.
    void on_pass(std::function<void()> observer) { observer_ = std::move(observer); }

    pc::Micros now() const override { return clock_.now(); }
    void spend(pc::Micros) override; // real time passes by itself
    void pause(pc::Micros cost, pc::Micros next_event) override;

private:
    const RealClock& clock_;
    LineTrace& trace_;
    HostLinePeer* peer_ = nullptr;
    std::function<void()> observer_;
};

} // namespace line
