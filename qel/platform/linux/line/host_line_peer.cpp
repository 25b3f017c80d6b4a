#include "host_line_peer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <poll.h>

#include "qel/platform/linux/pc/uart8250.h"

namespace line {
namespace {

// The machine advances the peer at every port access; asking the host that often would cost a
// system call each time. While the program waits, the clock's poll() says when there is something
// to read; every wait loop of the program waits, so this is only a fallback.
constexpr pc::Micros read_interval = 10000;
// Bytes held for one write: a write goes out when this many are held or the first is this old,
// whichever comes first, even if the machine does not sleep.
constexpr std::size_t write_batch = 256;
constexpr pc::Micros longest_hold = 1000;
constexpr unsigned queue_sample_interval = 4;

}  // namespace

HostLinePeer::HostLinePeer(std::unique_ptr<HostLine> host, std::string shown, LineTrace& trace, UartRate uart_rate)
    : host_(std::move(host)), shown_(std::move(shown)), trace_(trace), uart_rate_(std::move(uart_rate)) {}

int HostLinePeer::descriptor() const { return host_ ? host_->descriptor() : -1; }

pc::Micros HostLinePeer::next_send_time() const {
  return incoming_.empty() ? std::numeric_limits<pc::Micros>::max() : wire_free_at_;
}

void HostLinePeer::receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) {
  trace_.sent(now, byte, bit_rate);
  if (!host_) return;
  follow_uart_rate(bit_rate, now);
  if (outgoing_.empty()) held_since_ = now;
  outgoing_.push_back(byte);
}

void HostLinePeer::advance(pc::Micros now, pc::LineOutput& out) {
  if (host_) {
    follow_uart_rate(uart_rate_(), now);
    if (outgoing_.size() >= write_batch || (!outgoing_.empty() && now - held_since_ >= longest_hold)) write_held(now);
    if (host_ && (readable_ || now - last_read_ >= read_interval)) read_incoming(now);
  }
  if (!incoming_.empty() && now >= wire_free_at_) {
    uint32_t rate = uart_rate_();
    uint8_t byte = incoming_.front();
    incoming_.pop_front();
    trace_.received(now, byte, rate);
    out.send(byte, rate);
    wire_free_at_ = now + pc::frame_time(rate);
  }
}

void HostLinePeer::follow_uart_rate(uint32_t bit_rate, pc::Micros now) {
  if (bit_rate == host_rate_) return;
  // Bytes still held were sent at the old rate on the PC's side: let them out at it first.
  write_held(now);
  if (!host_ || !outgoing_.empty()) return;
  host_rate_ = bit_rate;
  bool changed = host_->set_bit_rate(bit_rate);
  trace_line_events(now);
  if (!changed) {
    std::string reason = host_->unusable_reason();
    if (!reason.empty()) return give_up(now, "line lost: " + reason, reason);
    trace_.event(now, "the line cannot run at " + std::to_string(bit_rate) + " bit/s");
    return;
  }
  trace_.event(now, "bit rate " + std::to_string(bit_rate));
  // What the line took in while it waited for the change is not seen by poll(): read it now.
  readable_ = true;
}

void HostLinePeer::trace_line_events(pc::Micros now) {
  for (const std::string& event : host_->take_events()) trace_.event(now, event);
}

void HostLinePeer::write_held(pc::Micros now) {
  if (host_ && host_->holds_output() && host_->send_held_output() == Transfer::closed) return lose(now, "writing");
  while (host_ && !outgoing_.empty()) {
    std::size_t written = 0;
    Transfer result = host_->write_bytes(outgoing_.data(), outgoing_.size(), written);
    if (result == Transfer::would_block) {
      held_since_ = now;  // the clock waits for room; advances try again a batch's age later
      return;
    }
    if (result == Transfer::closed) return lose(now, "writing");
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(written));
    // A queue seen empty is looked at again only now and then: a pseudo-terminal's always is.
    if (queued_ > 0 || ++writes_ % queue_sample_interval == 0) look_at_output_queue();
  }
}

void HostLinePeer::look_at_output_queue() {
  if (!host_) return;
  queued_ = host_->output_queued();
  if (queued_ > most_queued_) most_queued_ = queued_;
}

pc::Micros HostLinePeer::queue_excess_time() const {
  if (!host_ || !host_->paced()) return 0;
  // About a millisecond of bytes at the line's rate, and never less than two.
  std::size_t rate = host_rate_ == 0 ? 9600 : host_rate_;
  std::size_t mark = std::max<std::size_t>(2, rate / 10000);
  return queued_ > mark ? (queued_ - mark) * pc::frame_time(static_cast<uint32_t>(rate)) : 0;
}

void HostLinePeer::read_incoming(pc::Micros now) {
  readable_ = false;
  last_read_ = now;
  uint8_t buffer[256];
  std::size_t count = 0;
  uint64_t dropped = 0;
  for (;;) {
    Transfer result = host_->read_bytes(buffer, sizeof buffer, count);
    if (result == Transfer::would_block) break;
    if (result == Transfer::closed) return lose(now, "reading");
    std::size_t kept = std::min(count, receive_buffer_size - incoming_.size());
    incoming_.insert(incoming_.end(), buffer, buffer + kept);
    dropped += count - kept;
    trace_line_events(now);
  }
  if (dropped == 0) return;
  overruns_ += dropped;
  trace_.event(now, "overrun: " + std::to_string(dropped) + " bytes dropped, the receive buffer full");
}

void HostLinePeer::lose(pc::Micros now, const char* what) {
  int failure = host_->failure();
  std::string reason = failure == 0 ? "the other end closed it" : std::strerror(failure);
  give_up(now, std::string("line lost while ") + what + ": " + reason,
          "Lost the line " + shown_ + " while " + what + ": " + reason);
}

void HostLinePeer::give_up(pc::Micros now, const std::string& event, const std::string& why) {
  trace_.event(now, event);
  host_.reset();
  outgoing_.clear();
  incoming_.clear();
  if (on_loss_) on_loss_(why);
}

void HostLinePeer::drain(pc::Micros now, int timeout_ms) {
  if (!host_) return;
  for (int waited = 0; !outgoing_.empty() && waited < timeout_ms; ++waited) {
    write_held(now);
    if (!outgoing_.empty()) {
      pollfd wait{host_->descriptor(), POLLOUT, 0};
      ::poll(&wait, 1, 1);
    }
  }
  if (host_) host_->drain(timeout_ms);
}

}  // namespace line
