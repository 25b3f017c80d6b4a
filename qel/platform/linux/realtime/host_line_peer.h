#pragma once
// Plugs a host line into the emulated UART's line side, in real time.
//
// PC to line: the bytes the emulated UART has finished sending are written to the host together,
// before the machine sleeps (or once a batch is full or its first byte a millisecond old). They are
// held in batches by the rate they were sent at: when the UART's rate changes, the bytes sent at the
// old rate leave first, then the host line changes (a device follows the divisor latch; a socket
// ignores it), then the bytes at the new rate follow, even when the host refused a write meanwhile.
// Line to PC: bytes read from the host go onto the emulated wire one at a time, each when the one
// before has had its 10 bit times, at the rate the PC's UART is programmed for when it starts, so
// no byte reaches the UART faster than its line rate could carry it. A pseudo-terminal or a socket
// carries no rate, so what it delivers always arrives readable, paced as a real cable would pace it;
// a real port has already received at the UART's rate. What waits for the wire is bounded as a
// receiver's buffer is: bytes that arrive while it is full are dropped and counted as overruns, and
// each look at the line reads a bounded amount, so that a flood costs the machine no time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qel/platform/linux/line/host_line.h"
#include "qel/platform/linux/pc/line.h"
#include "qel/platform/linux/realtime/line_trace.h"

namespace realtime {

class HostLinePeer : public pc::LinePeer {
 public:
  // Bytes from the host that may wait for the wire: about a third of a second at 115200 bit/s.
  static constexpr std::size_t receive_buffer_size = 4096;

  // The bit rate the PC's UART runs at now, from its divisor latch.
  using UartRate = std::function<uint32_t()>;
  // Told once when the host line is lost, with one line naming the line and the reason; the host
  // line is already closed (and a device put back as it was found).
  using LossHandler = std::function<void(const std::string& text)>;

  HostLinePeer(std::unique_ptr<line::HostLine> host, std::string shown, LineTrace& trace, UartRate uart_rate);

  void on_loss(LossHandler handler) { on_loss_ = std::move(handler); }

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override;
  void advance(pc::Micros now, pc::LineOutput& out) override;

  // What the real-time clock watches while the program waits: the descriptor (-1 once the line
  // is lost), whether it waits for room to write, and when a held byte may go onto the wire.
  int descriptor() const;
  bool wants_to_write() const { return !outgoing_.empty(); }
  pc::Micros next_send_time() const;
  // The clock saw the descriptor ready: read at the next advance.
  void mark_readable() { readable_ = true; }
  // Writes what the host takes of the bytes held; the clock calls it before it sleeps.
  void write_held(pc::Micros now);

  // Writes what is still held and waits, at most timeout_ms, until the host has sent it.
  void drain(pc::Micros now, int timeout_ms);
  // How long the host needs to bring its queue of bytes not yet on their way down to about a
  // millisecond of bytes at the line's rate, as last seen (after a write, or
  // look_at_output_queue); 0 when it holds no more than that. The machine waits meanwhile.
  pc::Micros queue_excess_time() const;
  void look_at_output_queue();
  // The host has taken nothing for longer than the program could wait for it: the line is lost.
  void give_up_stalled(pc::Micros now, int seconds);
  // The most bytes seen waiting in the host's queue.
  std::size_t most_queued() const { return most_queued_; }
  // Bytes dropped because the receive buffer was full.
  uint64_t overruns() const { return overruns_; }

 private:
  // Bytes sent on the PC's side at one rate, in order.
  struct Batch {
    uint32_t bit_rate;
    std::vector<uint8_t> bytes;
  };

  // The host line is to follow bit_rate after the bytes held now.
  void follow(uint32_t bit_rate, pc::Micros now);
  // False when the line is lost meanwhile.
  bool change_rate(uint32_t bit_rate, pc::Micros now);
  void read_incoming(pc::Micros now);
  void lose(pc::Micros now, const char* what);
  // The line cannot be used any more: the trace gets the event, the loss handler why (one line
  // that names the line).
  void give_up(pc::Micros now, const std::string& event, const std::string& why);

  std::unique_ptr<line::HostLine> host_;
  std::string shown_;
  LineTrace& trace_;
  UartRate uart_rate_;
  LossHandler on_loss_;
  uint32_t host_rate_ = 0;
  std::deque<Batch> outgoing_;
  std::size_t held_ = 0;  // bytes in outgoing_
  std::deque<uint8_t> incoming_;
  pc::Micros wire_free_at_ = 0;
  pc::Micros held_since_ = 0;
  pc::Micros last_read_ = 0;
  bool readable_ = false;
  std::size_t queued_ = 0;
  std::size_t most_queued_ = 0;
  unsigned writes_ = 0;
  uint64_t overruns_ = 0;
};

}  // namespace realtime
