#pragma once
// A host line behind the emulated UART, the size of a port: read, write, set the rate, drain,
// close; opening is each backend's own (open_line picks one). A serial device (a real port or a
// pseudo-terminal), a TCP connection, or a network serial server's port (RFC 2217) over one. The
// descriptor is non-blocking; the real-time clock polls it while the program waits.
#include <cstddef>
#include <cstdint>
#include <string>

namespace line {

enum class Outcome {
  done,
  would_block,  // read, write: nothing now; poll the descriptor
  refused,      // set_rate: the line cannot run at it and goes on at the old rate
  lost,         // the line cannot be used any more; error() says why
};

// Why the last outcome was refused or lost: the system's error number (0 when the system gave
// none, as when the other end closed) and one line of text.
struct LineError {
  int system = 0;
  std::string text;
};

class HostLine {
 public:
  HostLine() = default;
  HostLine(const HostLine&) = delete;
  HostLine& operator=(const HostLine&) = delete;
  virtual ~HostLine() = default;

  virtual int descriptor() const = 0;
  // What is there, up to capacity; count is 0 unless done.
  virtual Outcome read(uint8_t* buffer, std::size_t capacity, std::size_t& count) = 0;
  // What the host takes of count bytes; written is 0 unless done.
  virtual Outcome write(const uint8_t* bytes, std::size_t count, std::size_t& written) = 0;
  // Bytes written from now on go at bit_rate; those written before still leave at the old one.
  virtual Outcome set_rate(uint32_t bit_rate) = 0;
  // Bytes written that still wait in the host, not yet on their way: a device's output queue, a
  // socket's bytes not yet sent.
  virtual std::size_t queued() const = 0;
  // Waits, at most timeout_ms, until what was written has left the host.
  virtual void drain(int timeout_ms) = 0;
  // Puts the line back as it was found and closes it; later calls do nothing.
  virtual void close() = 0;

  const LineError& error() const { return error_; }

 protected:
  Outcome fail(Outcome outcome, int system, std::string text) {
    error_.system = system;
    error_.text = std::move(text);
    return outcome;
  }

 private:
  LineError error_;
};

// What a line has to say apart from its bytes: for the trace, how it was set up (said with its
// opening) and what it negotiated; rarely, one line for the user.
class LineNotes {
 public:
  virtual ~LineNotes() = default;
  virtual void setup(const std::string& text) = 0;
  virtual void trace(const std::string& text) = 0;
  virtual void tell(const std::string& text) = 0;
};

}  // namespace line
