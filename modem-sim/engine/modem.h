// The simulated modem, independent of any transport: fed the PC's bytes with their bit rate and
// arrival time, polled with the time, and emitting its own bytes with the rate it sends them at.
// A bit rate of 0 means the line carries none (a socket or pseudo-terminal): rates are then not checked.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "modem-sim/engine/config.h"
#include "modem-sim/engine/record_parser.h"
#include "modem-sim/engine/report.h"

namespace modem_sim {

struct Emission {
  uint8_t byte;
  uint32_t bit_rate;
};

class Modem {
 public:
  explicit Modem(Config config);

  // A byte from the PC has completely arrived at time now.
  void receive(uint8_t byte, uint32_t bit_rate, Micros now);
  // Time has moved on to now; appends the bytes due by then.
  void advance(Micros now, std::vector<Emission>& out);
  // The earliest time from which advance() may do something without a byte arriving first: a byte
  // falling due, a timed phase ending, or, while it takes or checks an image, its buffer draining to
  // where it sends XON or starts the check, or the PC's silence reaching the gap limit; `now` at the
  // earliest. Lets a line in virtual time skip the silence in between.
  Micros next_change(Micros now) const;

  // A byte this modem sent has reached a PC whose receiver ran at pc_bit_rate (0: unknown). Where
  // the line cannot garble it, a byte the PC was not listening for at its rate counts as a violation.
  void delivered(const Emission& emission, uint32_t pc_bit_rate);

  const Report& report() const { return report_; }

 private:
  enum class Phase {
    kWaitWake,
    kAwaitProbe,
    kAwaitStageCommand,
    kErasing,
    kReceiving,
    kVerifying,
    kResetting,
    kRestarting,
    kCommands,
    kHalted,
  };
  struct Pending {
    uint8_t byte;
    uint32_t bit_rate;
    Micros due;
    bool xoff;  // the flow-control stop, whose departure time the in-flight rule needs
  };

  void update(Micros now);
  void drain(Micros now);
  // When the buffer will have drained to `level` bytes, no byte arriving meanwhile.
  Micros drained_to(uint32_t level) const;
  void finish_erase(Micros now);
  void send_verdict(Micros now);
  void start_stage(Micros now);
  void on_wait_wake(uint8_t byte, uint32_t bit_rate, Micros now);
  void on_probe(uint8_t byte, uint32_t bit_rate, Micros now);
  void on_stage_command(uint8_t byte, Micros now);
  void on_stream(uint8_t byte, uint32_t bit_rate, Micros now);
  void on_record(const Record& record, Micros now);
  void on_command_byte(uint8_t byte, Micros now);
  void count_if_beyond_flight(uint32_t bit_rate, Micros now);
  void stop_stage(uint8_t report_byte, Micros now);

  bool fault_here(FaultKind kind) const;
  bool rate_ok(uint32_t bit_rate, uint32_t expected, const char* what);
  void send(uint8_t byte, uint32_t bit_rate, Micros due, bool xoff = false);
  void send_xoff(Micros now);
  void send_text(const std::string& text, Micros due);
  void violation(const std::string& text);
  StageReport& stage() { return report_.stages.back(); }
  const ExpectedImage& expected() const;

  Config config_;
  Report report_;
  Phase phase_ = Phase::kWaitWake;
  int next_stage_ = 1;
  Micros due_ = 0;
  uint32_t bit_rate_ = 0;  // the PC's chosen rate, learned from the wake sequence
  uint32_t probe_rate_ = 0;

  std::vector<std::pair<uint8_t, uint32_t>> wake_window_;  // the latest bytes with their rates
  std::vector<uint8_t> stage_command_;

  std::deque<Pending> pending_;
  Micros line_free_at_ = 0;  // when the byte last handed out has left

  // The stage being received.
  RecordParser parser_;
  uint32_t segment_base_ = 0;
  uint8_t previous_type_ = 0xFF;
  bool ends_with_start_ = false;  // the start segment address record came just before the end of file
  std::size_t expected_position_ = 0;
  bool matches_expected_ = true;
  bool verify_started_ = false;
  Micros last_arrival_ = 0;
  uint32_t fill_ = 0;          // bytes in the receive buffer, not yet written
  uint64_t drain_credit_ = 0;  // microsecond-bytes-per-second towards the next written byte
  Micros drained_until_ = 0;

  // Flow control towards the PC.
  bool holding_xoff_ = false;
  bool xoff_for_ever_ = false;
  bool xoff_on_line_ = false;  // the XOFF has been handed out, so the PC can know of it
  bool xoff_free_byte_used_ = false;
  Micros xoff_started_ = 0;

  std::string command_line_;
};

}  // namespace modem_sim
