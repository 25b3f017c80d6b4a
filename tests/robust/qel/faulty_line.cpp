/*
 * Carries bytes between the emulated PC and the simulated modem and commits one fault on the way.
 * The PC's bytes reach the modem through receive(); the modem's come out while advance() runs it,
 * by way of ModemOutput into from_modem(). Both directions count the bytes of the current stage,
 * and the modem's verdict sets both counts to zero and opens the next stage. Bytes the line adds
 * itself wait in scheduled_ until an advance() at or past their time. Once strike_ is recorded, no
 * later byte matches the fault.
 */
#include "tests/robust/qel/faulty_line.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace robust {
namespace {

const uint8_t xon = 0x11;
const uint8_t xoff = 0x13;
const uint32_t default_bit_rate = 57600;
const int script_stage = 3;

}  // namespace

FaultyLine::FaultyLine(modem_sim::Config config, LineFault fault, pc::Micros time_limit, std::string name)
    : modem_(std::move(config)), fault_(fault), time_limit_(time_limit), name_(std::move(name)) {
  // receive() compares its count after adding a byte, so it cannot match 0 there; a modem that
  // takes nothing must stop here.
  if (fault_.kind == LineFaultKind::kModemStops && fault_.position == 0) {
    record_strike();
    stopped_ = true;
  }
}

void FaultyLine::receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) {
  if (stopped_) return;
  ++pc_bytes_in_all_;
  // Asked before pc_bytes_ goes up, so position 0 is the stage's first byte.
  const bool here = strikes_at_pc_byte();
  ++pc_bytes_;
  if (here && fault_.kind == LineFaultKind::kNoiseToModem) {
    record_strike(byte);
    byte ^= fault_.byte;
  }
  modem_.receive(byte, bit_rate, now);
  if (here && fault_.kind == LineFaultKind::kStrayByte && !fault_.after_verdict) {
    record_strike();
    schedule(fault_.byte, now);
  }
  if (here && fault_.kind == LineFaultKind::kXoffPause) {
    record_strike();
    start_pause(now);
  }
  if (!strike_.happened && fault_.kind == LineFaultKind::kModemStops && pc_bytes_in_all_ == fault_.position) {
    record_strike();
    stopped_ = true;
  }
}

void FaultyLine::advance(pc::Micros now, pc::LineOutput& out) {
  if (now > time_limit_) {
    std::fprintf(stderr, "HANG: %s is still running after %" PRIu64 " s of machine time\n", name_.c_str(),
                 now / 1000000);
    std::abort();
  }
  line_out_ = &out;
  now_ = now;
  if (!stopped_) modem_.advance(now, modem_output_);
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->at > now) {
      ++it;
      continue;
    }
    out.send(it->byte, bit_rate());
    it = scheduled_.erase(it);
  }
  // Runs after the scheduled bytes, so the pause's XOFF goes out before its XON even when one
  // advance passes both times.
  if (pausing_ && now >= pause_ends_) {
    pausing_ = false;
    // A modem that has filled up meanwhile lets the PC go on itself.
    if (!modem_holds_off_) out.send(xon, bit_rate());
  }
  line_out_ = nullptr;
}

bool FaultyLine::strikes_at_pc_byte() const {
  return !strike_.happened && stage_ == fault_.stage && pc_bytes_ == fault_.position;
}

void FaultyLine::from_modem(uint8_t byte, uint32_t bit_rate) {
  if (stage_ < script_stage && (byte == xon || byte == xoff)) {
    // Noted even for an XON held back below, because the end of the pause sends its own XON unless
    // the modem still holds off.
    modem_holds_off_ = byte == xoff;
    // While the line's own pause lasts, the PC stays held off.
    if (pausing_ && byte == xon) return;
    line_out_->send(byte, bit_rate);
    return;
  }
  const uint32_t index = modem_bytes_;
  if (!strike_.happened && fault_.kind == LineFaultKind::kNoiseToPc && stage_ == fault_.stage &&
      index == fault_.position) {
    record_strike(byte);
    byte = fault_.byte;
  }
  ++modem_bytes_;
  line_out_->send(byte, bit_rate);
  if (stage_ < script_stage && index == kVerdictAt) {
    // The strike is recorded before the stage moves on, so it names the stage whose verdict just
    // passed.
    if (!strike_.happened && fault_.kind == LineFaultKind::kStrayByte && fault_.after_verdict &&
        stage_ == fault_.stage) {
      record_strike();
      schedule(fault_.byte, now_ + fault_.delay);
    }
    ++stage_;
    pc_bytes_ = 0;
    modem_bytes_ = 0;
  }
}

void FaultyLine::record_strike(uint8_t original) {
  strike_.happened = true;
  strike_.stage = stage_;
  strike_.modem_bytes = modem_bytes_;
  strike_.original = original;
}

void FaultyLine::start_pause(pc::Micros now) {
  pausing_ = true;
  pause_ends_ = now + fault_.delay;
  schedule(xoff, now);
}

void FaultyLine::schedule(uint8_t byte, pc::Micros at) { scheduled_.push_back(Scheduled{byte, at}); }

uint32_t FaultyLine::bit_rate() const {
  const uint32_t learned = modem_.report().bit_rate;
  return learned != 0 ? learned : default_bit_rate;
}

}  // namespace robust
