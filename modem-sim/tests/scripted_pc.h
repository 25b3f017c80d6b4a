// The PC's side of the line, scripted, in virtual time: sends bytes back to back at a bit rate,
// hears the modem's bytes when their stop bit would end, and plays qel's handshake and streaming.
#pragma once

#include <cstdint>
#include <vector>

#include "modem-sim/engine/modem.h"

namespace modem_sim_test {

using modem_sim::Micros;

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr uint32_t kChosenRate = 57600;

struct Heard {
  uint8_t byte;
  uint32_t bit_rate;
  Micros at;  // arrival at the PC
};

Micros byte_time(uint32_t bit_rate);

class ScriptedPc {
 public:
  explicit ScriptedPc(modem_sim::Config config, uint32_t bit_rate = kChosenRate);

  // Back to back at bit_rate (0: the chosen rate), whatever the modem says.
  void send(const std::vector<uint8_t>& bytes, uint32_t bit_rate = 0);
  // Like qel's streamers: ends at the first report byte, holds on XOFF (after sending late_bytes more,
  // or never when obey is false), gives up after ten seconds on hold. Returns the bytes sent.
  std::size_t stream(const std::vector<uint8_t>& bytes, int late_bytes = 0, bool obey = true);
  void wait(Micros duration);
  // The PC's chosen rate from now on.
  void set_bit_rate(uint32_t bit_rate) { bit_rate_ = bit_rate; }
  // Waits until a byte arrives that is not XON or XOFF, at most limit; false if none came.
  bool wait_for_report(Micros limit);
  // qel's handshake for stage 1 (loader) or 2 (modem code), up to the erase reports. True after 22.
  bool handshake(int stage);
  // Handshake, stream, verdict and, after the loader, the reset pause.
  void run_stage(int stage, const std::vector<uint8_t>& image);

  // What the modem sent from heard index `from` on, without XON and XOFF.
  std::vector<uint8_t> heard_bytes(std::size_t from = 0) const;
  const std::vector<Heard>& heard() const { return heard_; }
  const modem_sim::Report& report() const { return modem_.report(); }
  Micros now() const { return now_; }
  // When the modem will next do something by itself.
  Micros modem_next_change() const { return modem_.next_change(now_); }
  // Bytes stream() sent after an XOFF had reached the PC.
  std::size_t late_bytes_sent() const { return late_bytes_sent_; }

 private:
  void advance_to(Micros time);
  void take_arrivals();

  modem_sim::Modem modem_;
  uint32_t bit_rate_;
  Micros now_ = 0;
  Micros line_free_ = 0;
  std::vector<Heard> heard_;
  std::size_t arrived_ = 0;  // heard bytes that have reached the PC by now
  bool paused_ = false;
  bool report_arrived_ = false;
  std::size_t late_bytes_sent_ = 0;
};

}  // namespace modem_sim_test
