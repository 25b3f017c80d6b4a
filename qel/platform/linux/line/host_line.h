#pragma once
// A host line behind the emulated UART: a serial device (a real port or a pseudo-terminal) or a
// TCP connection. The descriptor is non-blocking; the emulated machine polls it while it waits.
#include <cstddef>
#include <cstdint>
#include <string>

namespace line {

enum class Transfer { done, would_block, closed };

class HostLine {
public:
    explicit HostLine(int descriptor) : descriptor_(descriptor) {}
    HostLine(const HostLine&) = delete;
    HostLine& operator=(const HostLine&) = delete;
    virtual ~HostLine();

    int descriptor() const { return descriptor_; }

    // Writes what the host takes of count bytes; written is 0 unless the result is done.
    Transfer write_bytes(const uint8_t* bytes, std::size_t count, std::size_t& written);
    // Reads what is there, up to capacity; count is 0 unless the result is done.
    Transfer read_bytes(uint8_t* buffer, std::size_t capacity, std::size_t& count);
    // Why the last transfer ended as closed: the system's error, or 0 when the other end closed.
    int failure() const { return failure_; }
    // Bytes written but not yet gone from the host: the kernel's output queue (a socket counts
    // bytes the peer has not acknowledged yet).
    std::size_t output_queued() const;

    // What the trace should say about how the line was set up, or nothing.
    virtual std::string setup_note() const { return {}; }
    // Whether the host sends at a bit rate of its own (a device), so that its output queue is bytes
    // still to go on the wire; a socket's counts bytes its peer has not acknowledged yet.
    virtual bool paced() const = 0;
    // A device runs at this rate from now on; a socket carries no rate and ignores it.
    virtual bool set_bit_rate(uint32_t bit_rate) = 0;
    // Waits until the output queue has left the host, at most timeout_ms.
    virtual void drain(int timeout_ms) = 0;

private:
    int descriptor_;
    int failure_ = 0;
};

} // namespace line
