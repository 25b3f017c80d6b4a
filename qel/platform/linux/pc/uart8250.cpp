#include "qel/platform/linux/pc/uart8250.h"

#include <algorithm>

namespace pc {

namespace {

// No modem control lines come over the line interface: the modem is there (CTS, DSR, DCD) and they
// never change, so there is never a modem status interrupt.
const uint8_t msr_modem_present = MSR_CTS | MSR_DSR | MSR_DCD;
// Bits an 8250 does not have read back as 0: IER has four, MCR five (DTR, RTS, OUT1, OUT2, LOOP).
const uint8_t ier_bits = 0x0F;
const uint8_t mcr_bits = 0x1F;

// In loopback the modem control outputs drive the modem status inputs: RTS to CTS, DTR to DSR, OUT1
// to RI, OUT2 to DCD.
uint8_t looped_back_status(uint8_t modem_control) {
  return static_cast<uint8_t>(((modem_control & MCR_RTS) ? MSR_CTS : 0) | ((modem_control & MCR_DTR) ? MSR_DSR : 0) |
                              ((modem_control & MCR_OUT1) ? MSR_RI : 0) | ((modem_control & MCR_OUT2) ? MSR_DCD : 0));
}

}  // namespace

Micros frame_time(uint32_t bit_rate) { return (10'000'000 + bit_rate / 2) / bit_rate; }

Micros bit_time(uint32_t bit_rate) { return (1'000'000 + bit_rate / 2) / bit_rate; }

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
    case UART_RBR:
      if (dlab()) return dll_;
      data_ready_ = false;
      return rbr_;
    case UART_IER: return dlab() ? dlm_ : ier_;
    case UART_IIR: {
      uint8_t cause = pending_cause();
      if (cause == IIR_THRE) thre_pending_ = false;
      return cause;
    }
    case UART_LCR: return lcr_;
    case UART_MCR: return mcr_;
    case UART_LSR: {
      uint8_t value = (data_ready_ ? LSR_DR : 0) | (overrun_ ? LSR_OE : 0) | (thr_full_ ? 0 : LSR_THRE) |
                      (thr_full_ || shifting_ ? 0 : LSR_TEMT);
      overrun_ = false;
      return value;
    }
    case UART_MSR: return loopback() ? looped_back_status(mcr_) : msr_modem_present;
    default:  // the scratch register
      return scratch_;
  }
}

void Uart8250::write(uint8_t offset, uint8_t value, Micros now) {
  switch (offset & 7) {
    case UART_THR:
      if (dlab())
        dll_ = value;
      else
        write_thr(value, now);
      break;
    case UART_IER:
      if (dlab())
        dlm_ = value;
      else
        write_ier(value);
      break;
    case UART_FCR:
      fcr_ = value;  // accepted; there are no FIFOs to switch on
      break;
    case UART_LCR: lcr_ = value; break;
    case UART_MCR: mcr_ = value & mcr_bits; break;
    case UART_LSR:
    case UART_MSR: break;  // read-only
    default:               // the scratch register
      scratch_ = value;
  }
}

void Uart8250::write_ier(uint8_t value) {
  value &= ier_bits;
  bool switched_on = (ier_ & IER_ETBEI) == 0 && (value & IER_ETBEI) != 0;
  if (switched_on && !thr_full_) thre_pending_ = true;
  ier_ = value;
}

void Uart8250::write_thr(uint8_t value, Micros now) {
  thre_pending_ = false;
  thr_ = value;
  thr_full_ = true;
  if (!shifting_ && transfer_at_ == never) transfer_at_ = now + bit_time(bit_rate());
}

void Uart8250::start_shifting(Micros start) {
  shift_byte_ = thr_;
  thr_full_ = false;
  shifting_ = true;
  shift_looped_back_ = loopback();
  shift_rate_ = bit_rate();
  shift_end_ = start + frame_time(shift_rate_);
  if (ier_ & IER_ETBEI) thre_pending_ = true;
}

void Uart8250::finish_shifting() {
  shifting_ = false;
  if (shift_looped_back_)
    receive_byte(shift_byte_);
  else
    peer_.receive(shift_byte_, shift_rate_, shift_end_);
  if (thr_full_) start_shifting(shift_end_);
}

void Uart8250::take_arrival(const Arrival& arrival) {
  if (loopback()) return;  // the receiver listens to the transmitter, not to the line
  uint32_t rate = bit_rate();
  receive_byte(arrival.bit_rate == rate ? arrival.byte : sampled_byte(arrival.byte, arrival.bit_rate, rate));
}

void Uart8250::receive_byte(uint8_t byte) {
  if (data_ready_) overrun_ = true;  // the unread byte is lost
  rbr_ = byte;
  data_ready_ = true;
}

void Uart8250::advance(Micros now) {
  for (;;) {
    Micros shift_done = shifting_ ? shift_end_ : never;
    Micros arrived = incoming_.queue.empty() ? never : incoming_.queue.front().end;
    if (std::min({transfer_at_, shift_done, arrived}) > now) break;
    if (transfer_at_ <= std::min(shift_done, arrived)) {
      const Micros transfer = transfer_at_;
      transfer_at_ = never;
      start_shifting(transfer);
    } else if (shift_done <= arrived) {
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
  return std::min({transfer_at_, shift_done, arrived});
}

uint8_t Uart8250::pending_cause() const {
  if ((ier_ & IER_ELSI) && overrun_) return IIR_RLS;
  if ((ier_ & IER_ERBFI) && data_ready_) return IIR_RDA;
  if ((ier_ & IER_ETBEI) && thre_pending_) return IIR_THRE;
  return IIR_NO_INTERRUPT;
}

bool Uart8250::interrupt_line() const {
  return pending_cause() != IIR_NO_INTERRUPT && (mcr_ & MCR_OUT2) != 0 && !loopback();
}

}  // namespace pc
