#pragma once
// Real time for the emulated PC: microseconds on the monotonic clock since the clock started,
// and a wait that sleeps in poll() until a descriptor is ready or a deadline has come.
#include <cstdint>
#include <poll.h>

namespace line {

using Micros = uint64_t;

// The BIOS timer runs at 1193182 / 65536 Hz; tick n falls at this time after the start.
constexpr Micros bios_tick_time(uint64_t tick) { return tick * 65536ULL * 1000000ULL / 1193182ULL; }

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
