// The simulated modem on the emulated PC's line, with a download script between them (see
// download_script.h). It watches two rules as the run goes: the PC keeps to XON/XOFF (flow_watch.h),
// and the program never waits longer without a byte from the modem's side than `quiet_limit`.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/qel/download_script.h"
#include "fuzz/qel/flow_watch.h"
#include "fuzz/qel/skipping_clock.h"
#include "modem-sim/pc/modem_line_peer.h"
#include "qel/platform/linux/pc/uart8250.h"

namespace qel_fuzz {

class ScriptedModemLine : public ForeseeableLine {
 public:
  // `latency`: how late after an arrival the PC's interrupt handler may run.
  ScriptedModemLine(modem_sim::Config config, const DownloadScript& script, pc::Micros quiet_limit, pc::Micros latency);

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override;
  void advance(pc::Micros now, pc::LineOutput& out) override;
  pc::Micros next_change(pc::Micros now) const override;

  // The PC's receiver: a byte sent at another rate than it runs at arrives as another byte.
  void listen_with(const pc::Uart8250& uart) { uart_ = &uart; }
  // When the last byte from the modem's side reached, or reaches, the PC.
  pc::Micros last_arrival() const { return last_arrival_; }
  // Every byte from the modem's side that has reached the PC, as its receiver read it.
  const std::vector<uint8_t>& heard() const { return heard_; }
  const FlowWatch& flow() const { return flow_; }

 private:
  struct Scheduled {
    uint8_t byte;
    uint32_t bit_rate;  // 0: the PC's rate when it goes
    pc::Micros at;
  };
  class Capture : public pc::LineOutput {
   public:
    void send(uint8_t byte, uint32_t bit_rate) override { bytes.push_back({byte, bit_rate, 0}); }
    std::vector<Scheduled> bytes;
  };

  void after_pc_byte(pc::Micros now);
  void from_modem(Scheduled byte, pc::Micros now);
  void schedule(uint8_t byte, pc::Micros at, uint32_t bit_rate = 0);
  void deliver_due(pc::Micros now, pc::LineOutput& out);
  void note_arrivals(pc::Micros now);

  modem_sim::ModemLinePeer modem_;
  std::vector<ScriptedEvent> events_;
  pc::Micros quiet_limit_;
  FlowWatch flow_;
  Capture capture_;

  uint32_t pc_bytes_ = 0;
  uint32_t modem_bytes_ = 0;  // flow control not counted
  uint32_t pc_rate_ = 0;
  pc::Micros delay_ = 0;
  bool silent_ = false;
  std::vector<Scheduled> scheduled_;  // in the order of `at`, ties in the order scheduled
  pc::Micros line_free_at_ = 0;
  pc::Micros last_arrival_ = 0;
  std::vector<Scheduled> in_flight_;  // `at` their arrival
  const pc::Uart8250* uart_ = nullptr;
  std::vector<uint8_t> heard_;
};

}  // namespace qel_fuzz
