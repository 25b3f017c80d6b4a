#include "qel/platform/linux/realtime/host_line_peer.h"

#include <algorithm>
#include <limits>

#include "qel/platform/linux/line/host_time.h"
#include "qel/platform/linux/pc/uart8250.h"

namespace realtime {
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
// What one look at the line reads at most: a flood is taken in steps, between which the machine
// runs on, and the host keeps (or its sender waits with) what is not read yet.
constexpr std::size_t read_chunk = 4096;
constexpr std::size_t most_read_per_look = 16 * read_chunk;

}  // namespace

HostLinePeer::HostLinePeer(std::unique_ptr<line::HostLine> host, std::string shown, LineTrace& trace,
                           UartRate uart_rate)
    : host_(std::move(host)), shown_(std::move(shown)), trace_(trace), uart_rate_(std::move(uart_rate)) {}

int HostLinePeer::descriptor() const { return host_ ? host_->descriptor() : -1; }

pc::Micros HostLinePeer::next_send_time() const {
  return incoming_.empty() ? std::numeric_limits<pc::Micros>::max() : wire_free_at_;
}

void HostLinePeer::receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) {
  trace_.sent(now, byte, bit_rate);
  follow(bit_rate, now);
  if (!host_) return;
  if (outgoing_.empty()) outgoing_.push_back({bit_rate, {}});
  if (held_ == 0) held_since_ = now;
  outgoing_.back().bytes.push_back(byte);
  ++held_;
}

void HostLinePeer::advance(pc::Micros now, pc::LineOutput& out) {
  if (host_) {
    follow(uart_rate_(), now);
    if (held_ >= write_batch || (held_ > 0 && now - held_since_ >= longest_hold)) write_held(now);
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

void HostLinePeer::follow(uint32_t bit_rate, pc::Micros now) {
  if (!host_ || bit_rate == (outgoing_.empty() ? host_rate_ : outgoing_.back().bit_rate)) return;
  outgoing_.push_back({bit_rate, {}});
  write_held(now);  // the bytes at the old rate leave first, then the line changes
}

bool HostLinePeer::change_rate(uint32_t bit_rate, pc::Micros now) {
  host_rate_ = bit_rate;
  line::Outcome changed = host_->set_rate(bit_rate);
  if (changed == line::Outcome::lost) {
    std::string reason = host_->error().text;
    give_up(now, "line lost: " + reason, "Cannot use " + shown_ + ": " + reason);
    return false;
  }
  if (changed == line::Outcome::refused) {
    trace_.event(now, host_->error().text);
    return true;
  }
  trace_.event(now, "bit rate " + std::to_string(bit_rate));
  // What the line took in while it waited for the change is not seen by poll(): read it now.
  readable_ = true;
  return true;
}

void HostLinePeer::write_held(pc::Micros now) {
  while (host_ && !outgoing_.empty()) {
    Batch& batch = outgoing_.front();
    if (batch.bit_rate != host_rate_ && !change_rate(batch.bit_rate, now)) return;
    if (batch.bytes.empty()) {
      outgoing_.pop_front();
      continue;
    }
    std::size_t written = 0;
    line::Outcome result = host_->write(batch.bytes.data(), batch.bytes.size(), written);
    if (result == line::Outcome::would_block) {
      held_since_ = now;  // the clock waits for room; advances try again a batch's age later
      return;
    }
    if (result == line::Outcome::lost) return lose(now, "writing");
    batch.bytes.erase(batch.bytes.begin(), batch.bytes.begin() + static_cast<std::ptrdiff_t>(written));
    held_ -= written;
    // A queue seen empty is looked at again only now and then: a pseudo-terminal's always is.
    if (queued_ > 0 || ++writes_ % queue_sample_interval == 0) look_at_output_queue();
  }
}

void HostLinePeer::look_at_output_queue() {
  if (!host_) return;
  queued_ = host_->queued();
  if (queued_ > most_queued_) most_queued_ = queued_;
}

pc::Micros HostLinePeer::queue_excess_time() const {
  if (!host_) return 0;
  // About a millisecond of bytes at the line's rate, and never less than two.
  std::size_t rate = host_rate_ == 0 ? 9600 : host_rate_;
  std::size_t mark = std::max<std::size_t>(2, rate / 10000);
  return queued_ > mark ? (queued_ - mark) * pc::frame_time(static_cast<uint32_t>(rate)) : 0;
}

void HostLinePeer::give_up_stalled(pc::Micros now, int seconds) {
  if (!host_) return;
  std::string reason = "the other end has taken nothing for " + std::to_string(seconds) + " s";
  give_up(now, "line lost: " + reason, "Lost the line " + shown_ + " while writing: " + reason);
}

void HostLinePeer::read_incoming(pc::Micros now) {
  readable_ = false;
  last_read_ = now;
  uint8_t buffer[read_chunk];
  uint64_t dropped = 0;
  for (std::size_t taken = 0; taken < most_read_per_look;) {
    std::size_t count = 0;
    line::Outcome result = host_->read(buffer, sizeof buffer, count);
    if (result == line::Outcome::would_block) break;
    if (result == line::Outcome::lost) return lose(now, "reading");
    taken += count;
    std::size_t kept = std::min(count, receive_buffer_size - incoming_.size());
    incoming_.insert(incoming_.end(), buffer, buffer + kept);
    dropped += count - kept;
    // More may be there: the next look takes it.
    if (taken >= most_read_per_look) readable_ = true;
  }
  if (dropped == 0) return;
  overruns_ += dropped;
  trace_.event(now, "overrun: " + std::to_string(dropped) + " bytes dropped, the receive buffer full");
}

void HostLinePeer::lose(pc::Micros now, const char* what) {
  std::string reason = host_->error().text;
  give_up(now, std::string("line lost while ") + what + ": " + reason,
          "Lost the line " + shown_ + " while " + what + ": " + reason);
}

void HostLinePeer::give_up(pc::Micros now, const std::string& event, const std::string& why) {
  trace_.event(now, event);
  host_.reset();
  outgoing_.clear();
  held_ = 0;
  incoming_.clear();
  if (on_loss_) on_loss_(why);
}

void HostLinePeer::drain(pc::Micros now, int timeout_ms) {
  for (int waited = 0; host_ && !outgoing_.empty() && waited < timeout_ms; ++waited) {
    write_held(now);
    if (host_ && !outgoing_.empty()) {
      pollfd wait{host_->descriptor(), POLLOUT, 0};
      line::wait_ready(&wait, 1, 1000);
    }
  }
  if (host_) host_->drain(timeout_ms);
}

}  // namespace realtime
