// The simulated modem on the emulated PC's line, behind a line that commits one fault on request.
// It follows the conversation by counting bytes (see line_fault.h) and notes where the fault struck.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modem-sim/pc/modem_line_peer.h"
#include "tests/robust/qel/line_fault.h"

namespace robust {

// What the line knew when the fault struck.
struct Strike {
  bool happened = false;
  int stage = 0;
  uint32_t modem_bytes = 0;  // the modem's bytes of the stage handed to the line so far
  uint8_t original = 0;      // the byte that noise changed
};

class FaultyLine : public pc::LinePeer {
 public:
  // A run that goes on past `time_limit` of machine time has hung: the process stops with `name`.
  FaultyLine(modem_sim::Config config, LineFault fault, pc::Micros time_limit, std::string name);

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override;
  void advance(pc::Micros now, pc::LineOutput& out) override;

  const modem_sim::Report& report() const { return modem_.report(); }
  const Strike& strike() const { return strike_; }

 private:
  // Stands between the modem and the line for the bytes it sends.
  class ModemOutput : public pc::LineOutput {
   public:
    explicit ModemOutput(FaultyLine& line) : line_(line) {}
    void send(uint8_t byte, uint32_t bit_rate) override { line_.from_modem(byte, bit_rate); }

   private:
    FaultyLine& line_;
  };

  bool strikes_at_pc_byte() const;
  void from_modem(uint8_t byte, uint32_t bit_rate);
  void record_strike(uint8_t original = 0);
  void start_pause(pc::Micros now);
  void schedule(uint8_t byte, pc::Micros at);
  // The rate the modem learned from the wake sequence, for the bytes the line adds.
  uint32_t bit_rate() const;

  modem_sim::ModemLinePeer modem_;
  LineFault fault_;
  pc::Micros time_limit_;
  std::string name_;
  ModemOutput modem_output_{*this};
  pc::LineOutput* line_out_ = nullptr;  // while the modem advances
  pc::Micros now_ = 0;

  int stage_ = 1;
  uint32_t pc_bytes_ = 0;     // of the stage
  uint32_t modem_bytes_ = 0;  // of the stage, flow control not counted
  uint32_t pc_bytes_in_all_ = 0;
  Strike strike_;

  struct Scheduled {
    uint8_t byte;
    pc::Micros at;
  };
  std::vector<Scheduled> scheduled_;
  bool stopped_ = false;
  bool pausing_ = false;
  pc::Micros pause_ends_ = 0;
  bool modem_holds_off_ = false;  // the modem's own last flow control byte was XOFF
};

}  // namespace robust
