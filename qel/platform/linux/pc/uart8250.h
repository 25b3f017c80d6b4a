// An 8250 UART as the program sees it through its eight registers, with FIFOs off (a 16550 with FCR
// written 0 behaves the same), and its line side connected to a peer.
// A byte written to THR while the transmitter is idle moves on into the shift register one bit time
// later (the chip takes up to a bit time, and DOSBox shows THR still full right after the write), so
// until then THRE is clear; a byte waiting behind one being sent moves on as that one ends. Each
// byte keeps the bit rate it started with. The modem control lines are not emulated: the modem is there (CTS, DSR, DCD)
// and no line ever changes. Loopback (MCR_LOOP) is: a byte keeps the mode it started in, and goes to the receiver
// instead of the line; bytes from the line are not heard; MSR shows the modem control outputs; and no interrupt reaches
// the bus, since the OUT2 pin is held inactive.
#pragma once

#include <cstdint>
#include <deque>

#include "qel/hardware/uart8250_registers.h"
#include "qel/platform/linux/pc/line.h"

namespace pc {

class Uart8250 {
 public:
  static constexpr uint32_t clock_rate = 115200;  // bit/s at divisor 1
  static constexpr Micros never = ~Micros{0};

  explicit Uart8250(LinePeer& peer);

  uint8_t read(uint8_t offset);
  void write(uint8_t offset, uint8_t value, Micros now);

  // Moves the line forward to now: ends the byte being sent, starts the next, takes in arrivals.
  void advance(Micros now);
  // The earliest time at which the UART changes by itself, or `never`.
  Micros next_event() const;
  // The interrupt output as it reaches the bus: some enabled cause pending and OUT2 on.
  bool interrupt_line() const;
  // Where the peer's bytes go in.
  LineOutput& incoming() { return incoming_; }

  uint32_t bit_rate() const;
  uint16_t divisor() const { return static_cast<uint16_t>(dlm_ << 8 | dll_); }
  uint8_t interrupt_enable() const { return ier_; }
  uint8_t line_control() const { return lcr_; }
  uint8_t modem_control() const { return mcr_; }
  uint8_t fifo_control() const { return fcr_; }

 private:
  struct Arrival {
    uint8_t byte;
    uint32_t bit_rate;
    Micros end;
  };
  class Incoming : public LineOutput {
   public:
    void send(uint8_t byte, uint32_t bit_rate) override;
    Micros now = 0;
    std::deque<Arrival> queue;
  };

  // What IIR reads: the identification of the pending interrupt of highest priority.
  uint8_t pending_cause() const;
  bool dlab() const { return (lcr_ & LCR_DLAB) != 0; }
  bool loopback() const { return (mcr_ & MCR_LOOP) != 0; }
  void write_ier(uint8_t value);
  void write_thr(uint8_t value, Micros now);
  void start_shifting(Micros start);
  void finish_shifting();
  void take_arrival(const Arrival& arrival);
  void receive_byte(uint8_t byte);

  LinePeer& peer_;
  Incoming incoming_;

  uint8_t rbr_ = 0;
  uint8_t thr_ = 0;
  uint8_t ier_ = 0;
  uint8_t lcr_ = LCR_WLS0 | LCR_WLS1;  // 8N1
  uint8_t mcr_ = 0;
  uint8_t fcr_ = 0;
  uint8_t scratch_ = 0;
  uint8_t dll_ = 12;  // as the BIOS left it: 9600 bit/s, 8N1
  uint8_t dlm_ = 0;

  bool data_ready_ = false;
  bool overrun_ = false;
  bool thr_full_ = false;
  bool thre_pending_ = false;

  Micros transfer_at_ = never;  // when THR moves on into the idle shift register
  bool shifting_ = false;
  bool shift_looped_back_ = false;
  uint8_t shift_byte_ = 0;
  uint32_t shift_rate_ = 0;
  Micros shift_end_ = 0;
};

// The time one 10-bit frame takes at bit_rate, to the nearest microsecond.
Micros frame_time(uint32_t bit_rate);
// The time one bit takes at bit_rate, to the nearest microsecond.
Micros bit_time(uint32_t bit_rate);

// What a receiver running at receiver_rate makes of a byte sent at sender_rate: it samples the middle
// of each of its own bit times after the start edge.
uint8_t sampled_byte(uint8_t byte, uint32_t sender_rate, uint32_t receiver_rate);

}  // namespace pc
