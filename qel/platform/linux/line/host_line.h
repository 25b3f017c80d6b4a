#pragma once
// A host line behind the emulated UART: a serial device (a real port or a pseudo-terminal), a
// TCP connection, or a network serial server's port (RFC 2217) over one. The descriptor is non-blocking; the emulated
// machine polls it while it waits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
  virtual Transfer write_bytes(const uint8_t* bytes, std::size_t count, std::size_t& written);
  // Reads what is there, up to capacity; count is 0 unless the result is done.
  virtual Transfer read_bytes(uint8_t* buffer, std::size_t capacity, std::size_t& count);
  // Why the last transfer ended as closed: the system's error, or 0 when the other end closed.
  int failure() const { return failure_; }
  // Bytes written but not yet gone from the host: the kernel's output queue (a socket counts
  // bytes the peer has not acknowledged yet).
  virtual std::size_t output_queued() const;
  // Bytes taken by write_bytes that wait for room on the descriptor, beyond the kernel's queue,
  // and the push that sends what there is room for.
  virtual bool holds_output() const { return false; }
  virtual Transfer send_held_output() { return Transfer::done; }

  // What the trace should say about how the line was set up, or nothing.
  virtual std::string setup_note() const { return {}; }
  // Whether the host sends at a bit rate of its own (a device), so that its output queue is bytes
  // still to go on the wire; a socket's counts bytes its peer has not acknowledged yet.
  virtual bool paced() const = 0;
  // A device runs at this rate from now on; a socket carries no rate and ignores it. False when
  // the line cannot run at it; if unusable_reason() then says why, the line cannot be used any more.
  virtual bool set_bit_rate(uint32_t bit_rate) = 0;
  virtual std::string unusable_reason() const { return {}; }
  // What the line negotiated with its far end since the last call, as trace lines.
  virtual std::vector<std::string> take_events() { return {}; }
  // Waits until the output queue has left the host, at most timeout_ms.
  virtual void drain(int timeout_ms) = 0;

 private:
  int descriptor_;
  int failure_ = 0;
};

}  // namespace line
