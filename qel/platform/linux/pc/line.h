// The line side of the emulated PC's UART: the cable a peer plugs into.
//
// A peer (a test, the modem simulator, a real tty or socket) implements LinePeer and is handed to the
// emulated machine when it is built. The machine then, on the program's own thread:
//   - calls receive() once for every byte the PC's UART has finished sending, at the moment its stop
//     bit ends, with the bit rate the UART was programmed for when the byte started;
//   - calls advance() whenever emulated time moves on (at every port access and every "wait here"
//     pass of the program); the peer answers by calling out.send() for the bytes it wants to send.
// Bytes given to send() leave one after another, each taking 10 bit times (start, 8 data, stop) at
// the rate given with it, and arrive at the PC's UART when their stop bit ends. A byte sent at another
// rate than the one the PC's UART runs at when it arrives is received as the wrong byte, the way a
// real UART would sample it, so a peer must follow the PC's rate changes (receive() tells it the rate).
// A peer must not call back into the machine from receive() or advance(), other than through `out`.
// Time is emulated machine time in microseconds since the machine was built; it never goes backwards.
#pragma once

#include <cstdint>

namespace pc {

using Micros = uint64_t;

class LineOutput {
 public:
  virtual ~LineOutput() = default;
  // Queues a byte from the peer to the PC, sent at bit_rate (bit/s) after the bytes queued before it.
  virtual void send(uint8_t byte, uint32_t bit_rate) = 0;
};

class LinePeer {
 public:
  virtual ~LinePeer() = default;
  // A byte from the PC's UART has completely arrived, sent at bit_rate, at time now.
  virtual void receive(uint8_t byte, uint32_t bit_rate, Micros now) = 0;
  // Time has advanced to now; the peer may send through out.
  virtual void advance(Micros now, LineOutput& out) = 0;
};

}  // namespace pc
