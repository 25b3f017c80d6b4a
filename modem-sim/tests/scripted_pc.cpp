/*
 * Plays the PC's side of the download against a modem object in simulated time, so no real waiting
 * takes place. Every step moves now_ forward and goes through advance_to(), which lets the modem
 * act, queues the bytes it emits on the line and then notes those that have arrived. Arrivals set
 * two shared flags, paused_ for flow control and report_arrived_ for other bytes, and the sending
 * and waiting methods watch these. run_stage() joins them into a whole stage: handshake, image,
 * final report.
 */
#include "modem-sim/tests/scripted_pc.h"

#include <iterator>
#include <utility>

#include "modem_sim/protocol_constants.h"

namespace modem_sim_test {
namespace {

using Bytes = std::vector<uint8_t>;

bool is_wake_reply(uint8_t byte) {
  for (uint8_t reply : modem_sim::kWakeReplies) {
    if (byte == reply) return true;
  }
  return false;
}

// Needs at least three bytes; handshake() passes four, and the last is not looked at. 00 0D 00 01
// is accepted.
bool identification_accepted(const std::vector<uint8_t>& id) {
  const bool country = id[0] == 0xE2 || id[0] == 0;
  bool platform = false;
  for (uint8_t entry : {13, 12, 2, 5, 9}) platform = platform || id[1] == entry;
  return country && platform && id[2] == 0;
}

}  // namespace

// Ten bits a byte, in microseconds rounded to the nearest: 115200 bit/s gives 87 and 19200 gives
// 521. The rate must not be zero.
Micros byte_time(uint32_t bit_rate) { return (10000000 + bit_rate / 2) / bit_rate; }

ScriptedPc::ScriptedPc(modem_sim::Config config, uint32_t bit_rate) : modem_(std::move(config)), bit_rate_(bit_rate) {}

void ScriptedPc::advance_to(Micros time) {
  now_ = time;
  std::vector<modem_sim::Emission> out;
  modem_.advance(now_, out);
  for (const modem_sim::Emission& emission : out) {
    // Bytes emitted together follow one another on the line: each starts when the one before has
    // ended, and counts as heard at its own end.
    const Micros start = now_ > line_free_ ? now_ : line_free_;
    line_free_ = start + byte_time(emission.bit_rate);
    heard_.push_back(Heard{emission.byte, emission.bit_rate, line_free_});
  }
  take_arrivals();
}

void ScriptedPc::take_arrivals() {
  // A byte arriving at this very instant is seen only afterwards, as by a UART's interrupt.
  for (; arrived_ < heard_.size() && heard_[arrived_].at < now_; ++arrived_) {
    const uint8_t byte = heard_[arrived_].byte;
    if (byte == kXoff) {
      paused_ = true;
    } else if (byte == kXon) {
      paused_ = false;
    } else {
      report_arrived_ = true;
    }
  }
}

void ScriptedPc::send(const std::vector<uint8_t>& bytes, uint32_t bit_rate) {
  // Zero stands for the rate given to the constructor.
  if (bit_rate == 0) bit_rate = bit_rate_;
  for (uint8_t byte : bytes) {
    advance_to(now_);
    now_ += byte_time(bit_rate);
    modem_.receive(byte, bit_rate, now_);
  }
  advance_to(now_);
}

// Returns how many bytes were sent; fewer than given means a report came in or a pause lasted over
// ten seconds.
std::size_t ScriptedPc::stream(const std::vector<uint8_t>& bytes, int late_bytes, bool obey) {
  advance_to(now_);
  report_arrived_ = false;
  int late = 0;
  std::size_t sent = 0;
  for (uint8_t byte : bytes) {
    const Micros hold_started = now_;
    while (true) {
      advance_to(now_);
      if (report_arrived_) return sent;
      if (!obey || !paused_) {
        late = 0;
        break;
      }
      // Models a PC that reacts late to XOFF: with late_bytes at 2, two more bytes go out and the
      // third waits for XON.
      if (late < late_bytes) {
        ++late;
        ++late_bytes_sent_;
        break;
      }
      if (now_ - hold_started > 10000000) return sent;
      now_ += 100;
    }
    now_ += byte_time(bit_rate_);
    modem_.receive(byte, bit_rate_, now_);
    ++sent;
  }
  advance_to(now_);
  return sent;
}

void ScriptedPc::wait(Micros duration) {
  // Moves in steps of at most 500 microseconds so that the modem acts close to its due times: 1300
  // becomes 500, 500 and 300.
  const Micros end = now_ + duration;
  while (now_ < end) advance_to(now_ + 500 < end ? now_ + 500 : end);
}

bool ScriptedPc::wait_for_report(Micros limit) {
  // Only a byte arriving from now on counts, so an earlier report cannot end the wait.
  report_arrived_ = false;
  const Micros end = now_ + limit;
  while (!report_arrived_ && now_ < end) advance_to(now_ + 500);
  return report_arrived_;
}

bool ScriptedPc::handshake(int stage) {
  std::size_t from = heard_.size();
  send(Bytes(std::begin(modem_sim::kWakeSequence), std::end(modem_sim::kWakeSequence)));
  wait(20000);
  bool awake = false;
  // Leaves from just past the wake reply, so the answer read below starts with the echoed probe.
  for (; from < heard_.size() && !awake; ++from) awake = is_wake_reply(heard_[from].byte);
  if (!awake) return false;

  send({'Q'}, 19200);
  wait(300000);  // the drain of two ticks, the answer at 9600, the identification
  const std::vector<uint8_t> answer = heard_bytes(from);
  if (answer.size() != 5 || answer[0] != 'Q') return false;
  const std::vector<uint8_t> id(answer.begin() + 1, answer.end());
  if (!identification_accepted(id)) {
    send({0x00});
    return false;
  }
  from = heard_.size();
  if (stage == 1) {
    send({0x02, 'I', modem_sim::kLoaderGuard});
  } else {
    send({0x04, 'U', modem_sim::kModemGuard});
  }
  // Each call ends at one report: the first comes soon after the command, the second only after
  // the erase.
  wait_for_report(100000);
  wait_for_report(5000000);
  const std::vector<uint8_t> erase = heard_bytes(from);
  return erase.size() == 2 && erase[1] == 22;
}

void ScriptedPc::run_stage(int stage, const std::vector<uint8_t>& image) {
  if (!handshake(stage)) return;
  if (stream(image) < image.size()) return;
  if (!wait_for_report(6000000)) return;
  // Lets the modem get ready after the loader stage before a caller starts the next handshake.
  if (stage == 1) wait(1260000);
}

std::vector<uint8_t> ScriptedPc::heard_bytes(std::size_t from) const {
  std::vector<uint8_t> bytes;
  for (std::size_t i = from; i < heard_.size(); ++i) {
    if (heard_[i].byte != kXon && heard_[i].byte != kXoff) bytes.push_back(heard_[i].byte);
  }
  return bytes;
}

}  // namespace modem_sim_test
