// A line peer for tests: it records every byte the PC sends and sends bytes of its own at set times.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "qel/platform/linux/pc/line.h"

namespace pc {

class ScriptedPeer : public LinePeer {
 public:
  struct Received {
    uint8_t byte;
    uint32_t bit_rate;
    Micros time;
  };

  // Hands `byte` to the line at bit_rate once time has reached `at`; sends keep the order given.
  void send_at(Micros at, uint8_t byte, uint32_t bit_rate);
  const std::vector<Received>& received() const { return received_; }
  std::vector<uint8_t> received_bytes() const;

  void receive(uint8_t byte, uint32_t bit_rate, Micros now) override;
  void advance(Micros now, LineOutput& out) override;

 private:
  struct Send {
    Micros at;
    uint8_t byte;
    uint32_t bit_rate;
  };
  std::deque<Send> script_;
  std::vector<Received> received_;
};

}  // namespace pc
