#include "host_line_peer.h"

#include <cstdio>
#include <limits>
#include <poll.h>

#include "qel/platform/linux/pc/uart8250.h"

namespace line {
namespace {

// The machine advances the peer at every port access; asking the host that often would cost a
// system call each time. While the program waits, the clock's poll() says when there is something
// to read; every wait loop of the program waits, so this is only a fallback.
constexpr pc::Micros read_interval = 10000;
// The host's output queue is looked at on every this many writes, for the figure at the end.
constexpr unsigned queue_sample_interval = 16;

} // namespace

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
    // Written at the advance that follows: the bytes one machine step finished go out together.
    outgoing_.push_back(byte);
}

void HostLinePeer::advance(pc::Micros now, pc::LineOutput& out) {
    if (host_) {
        follow_uart_rate(uart_rate_(), now);
        write_outgoing(now);
        if (readable_ || now - last_read_ >= read_interval) read_incoming(now);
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
    write_outgoing(now);
    if (!outgoing_.empty()) return;
    host_rate_ = bit_rate;
    bool changed = host_->set_bit_rate(bit_rate);
    trace_line_events(now);
    if (!changed) {
        std::string reason = host_->unusable_reason();
        if (!reason.empty()) return give_up(now, reason);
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

void HostLinePeer::write_outgoing(pc::Micros now) {
    if (host_ && host_->holds_output() && host_->send_held_output() == Transfer::closed) return lose(now, "writing");
    while (host_ && !outgoing_.empty()) {
        std::size_t written = 0;
        Transfer result = host_->write_bytes(outgoing_.data(), outgoing_.size(), written);
        if (result == Transfer::would_block) return;
        if (result == Transfer::closed) return lose(now, "writing");
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(written));
        if (++writes_ % queue_sample_interval != 0) continue;
        std::size_t queued = host_->output_queued();
        if (queued > most_queued_) most_queued_ = queued;
    }
}

void HostLinePeer::read_incoming(pc::Micros now) {
    readable_ = false;
    last_read_ = now;
    uint8_t buffer[256];
    std::size_t count = 0;
    for (;;) {
        Transfer result = host_->read_bytes(buffer, sizeof buffer, count);
        if (result == Transfer::would_block) return;
        if (result == Transfer::closed) return lose(now, "reading");
        incoming_.insert(incoming_.end(), buffer, buffer + count);
        trace_line_events(now);
    }
}

void HostLinePeer::lose(pc::Micros now, const char* what) {
    give_up(now, "lost the line " + shown_ + " while " + what);
}

void HostLinePeer::give_up(pc::Micros now, const std::string& why) {
    // Like a pulled cable: the program goes on and its own time limits report the silent modem.
    trace_.event(now, "line lost: " + why);
    std::fprintf(stderr, "qel: %s\n", why.c_str());
    host_.reset();
    outgoing_.clear();
}

void HostLinePeer::drain(pc::Micros now, int timeout_ms) {
    if (!host_) return;
    for (int waited = 0; !outgoing_.empty() && waited < timeout_ms; ++waited) {
        write_outgoing(now);
        if (!outgoing_.empty()) {
            pollfd wait{host_->descriptor(), POLLOUT, 0};
            ::poll(&wait, 1, 1);
        }
    }
    if (host_) host_->drain(timeout_ms);
}

} // namespace line
