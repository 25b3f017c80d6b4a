#include "modem-sim/pc/modem_line_peer.h"

namespace modem_sim {

void ModemLinePeer::receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) { modem_.receive(byte, bit_rate, now); }

void ModemLinePeer::advance(pc::Micros now, pc::LineOutput& out) {
  emitted_.clear();
  modem_.advance(now, emitted_);
  for (const Emission& emission : emitted_) out.send(emission.byte, emission.bit_rate);
}

}  // namespace modem_sim
