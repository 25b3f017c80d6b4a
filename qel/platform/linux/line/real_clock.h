#pragma once
// Real time for the emulated PC: microseconds on the monotonic clock since the clock started,
// and a wait that sleeps in poll() until a descriptor is ready or a deadline has come.
#include <cstdint>
#include <poll.h>

namespace line {

using Micros = uint64_t;

class RealClock {
public:
    RealClock();
    Micros now() const;
    // Sleeps until one of the descriptors is ready or deadline has come; returns at once when it
    // is already past. Descriptors may be empty; revents are filled in.
    void wait(Micros deadline, pollfd* descriptors, nfds_t count) const;

private:
    Micros start_;
};

} // namespace line
