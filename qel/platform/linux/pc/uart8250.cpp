#include "qel/platform/linux/pc/uart8250.h"

#include <algorithm>

namespace pc {

namespace {

enum Offset : uint8_t { rbr_thr_dll, ier_dlm, iir_fcr, lcr, mcr, lsr, msr, scratch };

const uint8_t ier_received_data = 0x01;
const uint8_t ier_thr_empty = 0x02;
const uint8_t ier_line_status = 0x04;
const uint8_t mcr_out2 = 0x08;
const uint8_t lsr_data_ready = 0x01;
const uint8_t lsr_overrun = 0x02;
const uint8_t lsr_thr_empty = 0x20;
const uint8_t lsr_transmitter_empty = 0x40;
// No modem control lines come over the line interface: the modem is there (CTS, DSR, DCD) and they
// never change, so there is never a modem status interrupt.
const uint8_t msr_modem_present = 0xB0;

}  // namespace

Micros frame_time(uint32_t bit_rate) { return (10'000'000 + bit_rate / 2) / bit_rate; }

uint8_t sampled_byte(uint8_t byte, uint32_t sender_rate, uint32_t receiver_rate) {
  uint8_t result = 0;
  for (unsigned bit = 0; bit < 8; ++bit) {
    // Which of the sender's bit cells (start, data 0..7, stop, idle) the middle of our bit falls in.
    uint64_t cell = (3 + 2 * uint64_t{bit}) * sender_rate / (2 * uint64_t{receiver_rate});
    bool level = cell == 0 ? false : cell <= 8 ? ((byte >> (cell - 1)) & 1) != 0 : true;
    if (level) result |= static_cast<uint8_t>(1 << bit);
  }
  return result;
}

void Uart8250::Incoming::send(uint8_t byte, uint32_t bit_rate) {
  if (bit_rate == 0) return;  // nothing a receiver could see
  Micros start = queue.empty() ? now : std::max(now, queue.back().end);
  queue.push_back({byte, bit_rate, start + frame_time(bit_rate)});
}

Uart8250::Uart8250(LinePeer& peer) : peer_(peer) {}

uint32_t Uart8250::bit_rate() const {
  uint32_t latch = divisor() == 0 ? 0x10000 : divisor();  // a zero latch divides by 65536
  return std::max<uint32_t>(clock_rate / latch, 1);
}

uint8_t Uart8250::read(uint8_t offset) {
  switch (offset & 7) {
    case rbr_thr_dll:
      if (dlab()) return dll_;
      data_ready_ = false;
      return rbr_;
    case ier_dlm:
      return dlab() ? dlm_ : ier_;
    case iir_fcr: {
      Cause cause = pending_cause();
      if (cause == thr_empty) thre_pending_ = false;
      return cause;
    }
    case lcr:
      return lcr_;
    case mcr:
      return mcr_;
    case lsr: {
      uint8_t value = (data_ready_ ? lsr_data_ready : 0) | (overrun_ ? lsr_overrun : 0) |
                      (thr_full_ ? 0 : lsr_thr_empty) |
                      (thr_full_ || shifting_ ? 0 : lsr_transmitter_empty);
      overrun_ = false;
      return value;
    }
    case msr:
      return msr_modem_present;
    default:
      return scratch_;
  }
}

void Uart8250::write(uint8_t offset, uint8_t value, Micros now) {
  switch (offset & 7) {
    case rbr_thr_dll:
      if (dlab())
        dll_ = value;
      else
        write_thr(value, now);
      break;
    case ier_dlm:
      if (dlab())
        dlm_ = value;
      else
        write_ier(value);
      break;
    case iir_fcr:
      fcr_ = value;  // accepted; there are no FIFOs to switch on
      break;
    case lcr:
      lcr_ = value;
      break;
    case mcr:
      mcr_ = value & 0x1F;
      break;
    case lsr:
    case msr:
      break;  // read-only
    default:
      scratch_ = value;
  }
}

void Uart8250::write_ier(uint8_t value) {
  value &= 0x0F;
  bool switched_on = (ier_ & ier_thr_empty) == 0 && (value & ier_thr_empty) != 0;
  if (switched_on && !thr_full_) thre_pending_ = true;
  ier_ = value;
}

void Uart8250::write_thr(uint8_t value, Micros now) {
  thre_pending_ = false;
  thr_ = value;
  thr_full_ = true;
  if (!shifting_) start_shifting(now);
}

void Uart8250::start_shifting(Micros start) {
  shift_byte_ = thr_;
  thr_full_ = false;
  shifting_ = true;
  shift_rate_ = bit_rate();
  shift_end_ = start + frame_time(shift_rate_);
  if (ier_ & ier_thr_empty) thre_pending_ = true;
}

void Uart8250::finish_shifting() {
  shifting_ = false;
  peer_.receive(shift_byte_, shift_rate_, shift_end_);
  if (thr_full_) start_shifting(shift_end_);
}

void Uart8250::take_arrival(const Arrival& arrival) {
  uint32_t rate = bit_rate();
  uint8_t byte = arrival.bit_rate == rate ? arrival.byte : sampled_byte(arrival.byte, arrival.bit_rate, rate);
  if (data_ready_) overrun_ = true;  // the unread byte is lost
  rbr_ = byte;
  data_ready_ = true;
}

void Uart8250::advance(Micros now) {
  for (;;) {
    Micros shift_done = shifting_ ? shift_end_ : never;
    Micros arrived = incoming_.queue.empty() ? never : incoming_.queue.front().end;
    if (std::min(shift_done, arrived) > now) break;
    if (shift_done <= arrived) {
      finish_shifting();
    } else {
      take_arrival(incoming_.queue.front());
      incoming_.queue.pop_front();
    }
  }
  incoming_.now = now;
}

Micros Uart8250::next_event() const {
  Micros shift_done = shifting_ ? shift_end_ : never;
  Micros arrived = incoming_.queue.empty() ? never : incoming_.queue.front().end;
  return std::min(shift_done, arrived);
}

Uart8250::Cause Uart8250::pending_cause() const {
  if ((ier_ & ier_line_status) && overrun_) return line_status;
  if ((ier_ & ier_received_data) && data_ready_) return received_data;
  if ((ier_ & ier_thr_empty) && thre_pending_) return thr_empty;
  return no_cause;
}

bool Uart8250::interrupt_line() const { return pending_cause() != no_cause && (mcr_ & mcr_out2) != 0; }

}  // namespace pc
