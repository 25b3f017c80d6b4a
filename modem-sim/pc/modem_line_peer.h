// The simulated modem plugged into the emulated PC's line, in the machine's virtual time.
#pragma once

#include <vector>

#include "modem-sim/engine/modem.h"
#include "qel/platform/linux/pc/line.h"

namespace modem_sim {

class ModemLinePeer : public pc::LinePeer {
 public:
  explicit ModemLinePeer(Config config) : modem_(std::move(config)) {}

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override;
  void advance(pc::Micros now, pc::LineOutput& out) override;
  pc::Micros next_change(pc::Micros now) const { return modem_.next_change(now); }

  const Report& report() const { return modem_.report(); }

 private:
  Modem modem_;
  std::vector<Emission> emitted_;
};

}  // namespace modem_sim
