/*
 * Simulates the modem's side of a download as a state machine: wake sequence, probe,
 * identification and stage command, then erasing, the record stream and verification. This runs
 * once for the loader and once for the modem code, after which command lines are answered. There
 * is no clock inside: receive and advance are given the time, and both first call update, which
 * drains the buffer and ends phases that are due. Answers are queued by send and leave through
 * advance. The PC's mistakes are collected in the report, and kHalted is a phase that nothing
 * leaves.
 */
#include "modem-sim/engine/modem.h"

#include <algorithm>

#include <cstdio>
#include <utility>

#include "modem-sim/engine/modem_crc16.h"
#include "modem_sim/protocol_constants.h"

namespace modem_sim {
namespace {

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr uint8_t kProbe = 'Q';
constexpr uint32_t kProbeRate = 19200;
constexpr uint32_t kProbeAnswerRate = 9600;
constexpr uint8_t kReportOk = 20;
constexpr uint8_t kReportErasing = 21;
constexpr uint8_t kReportErased = 22;
constexpr uint8_t kReportBadLineChecksum = 24;
constexpr uint8_t kReportBadCrc = 25;
constexpr uint8_t kReportGapTimeout = 26;
constexpr uint8_t kReportWriteError = 28;
constexpr std::size_t kWakeLength = sizeof(kWakeSequence);
// Keeps the report bounded: violation drops whatever comes after 64 entries.
constexpr std::size_t kMaxViolations = 64;
// Byte times are rounded to whole microseconds; this allows for a line that rounds the other way.
constexpr Micros kRoundingTolerance = 1;

// Ten bit times: start bit, eight data bits, stop bit.
Micros byte_time(uint32_t bit_rate) { return bit_rate == 0 ? 0 : (10000000 + bit_rate / 2) / bit_rate; }

std::string hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

Modem::Modem(Config config) : config_(std::move(config)) {
  if (config_.wake_reply == 0) config_.wake_reply = kWakeReplies[0];
}

// update runs first, so a byte is judged in the phase that holds when it arrives: one that comes
// exactly when a reset ends already counts towards the wake sequence. Bytes in the busy phases are
// lost and recorded as violations; after a halt they are ignored without a trace.
void Modem::receive(uint8_t byte, uint32_t bit_rate, Micros now) {
  update(now);
  switch (phase_) {
    case Phase::kWaitWake: on_wait_wake(byte, bit_rate, now); break;
    case Phase::kAwaitProbe: on_probe(byte, bit_rate, now); break;
    case Phase::kAwaitStageCommand:
      if (rate_ok(bit_rate, bit_rate_, "stage command byte")) on_stage_command(byte, now);
      break;
    case Phase::kReceiving: on_stream(byte, bit_rate, now); break;
    case Phase::kCommands:
      if (rate_ok(bit_rate, bit_rate_, "command byte")) on_command_byte(byte, now);
      break;
    case Phase::kErasing:
    case Phase::kVerifying:
    case Phase::kResetting:
    case Phase::kRestarting: violation("byte " + hex(byte) + " while the modem could not listen"); break;
    case Phase::kHalted: break;
  }
}

void Modem::advance(Micros now, std::vector<Emission>& out) {
  update(now);
  while (!pending_.empty() && pending_.front().due <= now) {
    const Pending byte = pending_.front();
    pending_.pop_front();
    // Bytes emitted in one call still follow each other on the wire: on a free line, two at 57600
    // bit/s start at now and now + 174 us. count_if_beyond_flight needs the XOFF's true start from
    // this.
    const Micros start = now > line_free_at_ ? now : line_free_at_;
    line_free_at_ = start + byte_time(byte.bit_rate);
    if (byte.xoff) {
      xoff_on_line_ = true;
      xoff_started_ = start;
    }
    out.push_back(Emission{byte.byte, byte.bit_rate});
  }
}

Micros Modem::next_change(Micros now) const {
  const Micros never = ~Micros{0};
  Micros next = pending_.empty() ? never : pending_.front().due;
  Micros phase_ends = never;
  switch (phase_) {
    case Phase::kReceiving:
      // The buffer drains all the time, but only its XON or the PC's silence running out shows.
      if (!holding_xoff_) {
        // One past the limit because update tests with `>`: a last byte at 5000 us and the default
        // limit give 1005001 us.
        phase_ends = last_arrival_ + config_.gap_limit + 1;
      } else if (!xoff_for_ever_) {
        phase_ends = drained_to(config_.buffer_size / 4);
      }
      break;
    case Phase::kVerifying:
      phase_ends = verify_started_ ? due_ : drained_to(0);
      if (holding_xoff_ && !xoff_for_ever_) phase_ends = std::min(phase_ends, drained_to(config_.buffer_size / 4));
      break;
    case Phase::kErasing:
    case Phase::kResetting:
    case Phase::kRestarting: phase_ends = due_; break;
    default: break;
  }
  next = std::min(next, phase_ends);
  return next < now ? now : next;
}

// The writing goes on at write_speed: credit builds by the microsecond, a byte per million.
Micros Modem::drained_to(uint32_t level) const {
  if (fill_ <= level) return drained_until_;
  if (config_.write_speed == 0) return ~Micros{0};
  // Rounded up, so that the level is really reached at the time returned. From 248 cells to 64 at
  // 4000 bytes a second takes 184000000 / 4000 = 46000 us. drain leaves less than 1000000 of
  // credit, so the subtraction cannot go below zero.
  const uint64_t needed = static_cast<uint64_t>(fill_ - level) * 1000000 - drain_credit_;
  return drained_until_ + (needed + config_.write_speed - 1) / config_.write_speed;
}

void Modem::delivered(const Emission& emission, uint32_t pc_bit_rate) {
  if (emission.bit_rate == 0 || pc_bit_rate == 0 || emission.bit_rate == pc_bit_rate) return;
  violation("byte " + hex(emission.byte) + " sent at " + std::to_string(emission.bit_rate) +
            " bit/s to a PC listening at " + std::to_string(pc_bit_rate));
}

void Modem::update(Micros now) {
  if (phase_ == Phase::kReceiving || phase_ == Phase::kVerifying) {
    drain(now);
    // Also after the end of file: the PC must not be left held off into the next handshake.
    if (holding_xoff_ && !xoff_for_ever_ && fill_ <= config_.buffer_size / 4) {
      send(kXon, bit_rate_, now);
      holding_xoff_ = false;
      xoff_on_line_ = false;
      // Without this the gap check below, in the same call, could take a long hold for a timeout.
      last_arrival_ = now;  // the PC had to be silent until now
    }
  }
  switch (phase_) {
    case Phase::kErasing:
      // finish_erase and send_verdict are given due_, not `now`, so a late call does not shift the
      // modem's own times.
      if (now >= due_) finish_erase(due_);
      break;
    case Phase::kReceiving:
      if (!holding_xoff_ && now > last_arrival_ + config_.gap_limit) stop_stage(kReportGapTimeout, now);
      break;
    case Phase::kVerifying:
      if (!verify_started_ && fill_ == 0) {
        verify_started_ = true;
        due_ = now + config_.verify_time;
      }
      if (verify_started_ && now >= due_) send_verdict(due_);
      break;
    case Phase::kResetting:
      if (now >= due_) phase_ = Phase::kWaitWake;
      break;
    case Phase::kRestarting:
      if (now >= due_) phase_ = Phase::kCommands;
      break;
    default: break;
  }
}

void Modem::drain(Micros now) {
  if (now <= drained_until_) return;
  // 300 us at 4000 bytes a second add 1200000: one byte is written and 200000 stay for the next
  // call.
  drain_credit_ += (now - drained_until_) * config_.write_speed;
  drained_until_ = now;
  const uint64_t written = drain_credit_ / 1000000;
  // An emptied buffer gives up its credit; otherwise idle time would be saved up and later bytes
  // written at once.
  if (written >= fill_) {
    fill_ = 0;
    drain_credit_ = 0;
  } else {
    fill_ -= static_cast<uint32_t>(written);
    drain_credit_ -= written * 1000000;
  }
}

// Slides a window over the incoming bytes, so noise ahead of the wake sequence does not spoil it.
// Every byte in it must have come at the rate of the last one, which then becomes bit_rate_ for
// the rest of the handshake and the stage.
void Modem::on_wait_wake(uint8_t byte, uint32_t bit_rate, Micros now) {
  wake_window_.emplace_back(byte, bit_rate);
  if (wake_window_.size() > kWakeLength) wake_window_.erase(wake_window_.begin());
  if (wake_window_.size() < kWakeLength) return;
  for (std::size_t i = 0; i < kWakeLength; ++i) {
    if (wake_window_[i].first != kWakeSequence[i] || wake_window_[i].second != bit_rate) return;
  }
  wake_window_.clear();
  bit_rate_ = bit_rate;
  report_.bit_rate = bit_rate;
  if (fault_here(FaultKind::kSilence)) return;
  const Micros at = now + config_.reply_delay;
  if (fault_here(FaultKind::kWakeNoise)) {
    for (uint32_t i = 0; i < config_.fault.count; ++i) send(config_.fault.byte, bit_rate_, at);
  }
  send(config_.wake_reply, bit_rate_, at);
  phase_ = Phase::kAwaitProbe;
}

void Modem::on_probe(uint8_t byte, uint32_t bit_rate, Micros now) {
  // The monitor's receiver is at the probe rate now; a byte at another rate does not come through.
  if (!rate_ok(bit_rate, kProbeRate, "probe")) return;
  probe_rate_ = bit_rate;
  if (byte != kProbe) {
    violation("byte " + hex(byte) + " where the probe belongs");
    // The byte goes to the wake search as well, since it may begin a new wake sequence.
    phase_ = Phase::kWaitWake;
    on_wait_wake(byte, bit_rate, now);
    return;
  }
  const Micros answer_at = now + config_.probe_answer_delay;
  send(fault_here(FaultKind::kWrongProbeAnswer) ? config_.fault.byte : kProbe, kProbeAnswerRate, answer_at);

  Identification id = config_.identification;
  if (fault_here(FaultKind::kWrongCountry)) id.country = config_.fault.byte;
  if (fault_here(FaultKind::kWrongPlatform)) id.platform = config_.fault.byte;
  if (fault_here(FaultKind::kNonzeroByte)) id.zero = config_.fault.byte;
  // The answer goes at 9600 bit/s and the identification at bit_rate_, so the PC needs the pause
  // to change its rate. With the defaults the answer is due at now + 150000 and the identification
  // at now + 150000 + 1042 + 20000 = now + 171042 us.
  const Micros id_at = answer_at + byte_time(kProbeAnswerRate) + config_.identification_delay;
  for (uint8_t part : {id.country, id.platform, id.zero, id.fourth}) send(part, bit_rate_, id_at);
  stage_command_.clear();
  phase_ = Phase::kAwaitStageCommand;
}

void Modem::on_stage_command(uint8_t byte, Micros now) {
  // Zero is a refusal only as the first byte; later in the command it is an ordinary value.
  if (stage_command_.empty() && byte == 0x00) {
    report_.refused = true;
    phase_ = Phase::kHalted;
    return;
  }
  stage_command_.push_back(byte);
  if (stage_command_.size() < 3) return;

  const bool loader = next_stage_ == 1;
  // Added before the check, so a command that is turned down leaves a stage report too.
  report_.stages.emplace_back();
  StageReport& s = stage();
  s.stage = next_stage_;
  s.bit_rate = bit_rate_;
  s.probe_rate = probe_rate_;
  s.stage_byte = stage_command_[0];
  s.letter = stage_command_[1];
  s.guard = stage_command_[2];
  s.accepted = s.stage_byte == (loader ? 2 : 4) && s.letter == (loader ? 'I' : 'U') &&
               s.guard == (loader ? kLoaderGuard : kModemGuard);
  if (!s.accepted) {
    violation("stage command " + hex(s.stage_byte) + " " + hex(s.letter) + " " + hex(s.guard) + " refused");
    phase_ = Phase::kWaitWake;
    return;
  }
  send(kReportErasing, bit_rate_, now + config_.reply_delay);
  due_ = now + config_.reply_delay + config_.erase_time;
  phase_ = Phase::kErasing;
}

void Modem::finish_erase(Micros at) {
  if (fault_here(FaultKind::kEraseReport)) {
    stop_stage(config_.fault.byte, at);
    return;
  }
  send(kReportErased, bit_rate_, at);
  start_stage(at);
}

void Modem::start_stage(Micros at) {
  parser_ = RecordParser();
  segment_base_ = 0;
  previous_type_ = 0xFF;
  ends_with_start_ = false;
  expected_position_ = 0;
  matches_expected_ = true;
  verify_started_ = false;
  last_arrival_ = at;
  fill_ = 0;
  drain_credit_ = 0;
  drained_until_ = at;
  holding_xoff_ = false;
  xoff_for_ever_ = false;
  xoff_on_line_ = false;
  phase_ = Phase::kReceiving;
  // on_stream tests these faults after counting a byte, so a count of 0 can only be met here. The
  // phase has to be set before this, because stop_stage changes it to kHalted.
  if (fault_here(FaultKind::kStreamByte) && config_.fault.count == 0) stop_stage(config_.fault.byte, at);
  if (fault_here(FaultKind::kXoffForever) && config_.fault.count == 0) {
    xoff_for_ever_ = true;
    send_xoff(at);
  }
}

void Modem::on_stream(uint8_t byte, uint32_t bit_rate, Micros now) {
  StageReport& s = stage();
  if (!rate_ok(bit_rate, bit_rate_, "stream byte")) {
    ++s.rate_errors;
    return;
  }
  if (holding_xoff_) count_if_beyond_flight(bit_rate, now);
  // A dropped byte reaches neither the CRC nor the parser and does not renew last_arrival_: the
  // image goes on with a hole in it.
  if (fill_ >= config_.buffer_size) {
    ++s.overruns;
    return;
  }
  ++fill_;
  last_arrival_ = now;
  ++s.bytes;
  s.crc = crc16_update(s.crc, byte);
  const ExpectedImage& image = expected();
  // Only the first difference is recorded, and it ends the comparison. An image that is too long
  // fails here, one that is too short in send_verdict.
  if (image.bytes && matches_expected_) {
    if (expected_position_ >= image.bytes->size() || (*image.bytes)[expected_position_] != byte) {
      matches_expected_ = false;
      violation("the image differs from the expected one at byte " + std::to_string(expected_position_));
    }
    ++expected_position_;
  }

  // With a count of 100 the fault strikes at the 100th byte, before the parser sees it.
  if (fault_here(FaultKind::kStreamByte) && s.bytes == config_.fault.count) {
    stop_stage(config_.fault.byte, now);
    return;
  }
  if (fault_here(FaultKind::kXoffForever) && s.bytes == config_.fault.count && !holding_xoff_) {
    xoff_for_ever_ = true;
    send_xoff(now);
  }

  switch (parser_.feed(byte)) {
    case RecordParser::Result::kNeedMore: break;
    case RecordParser::Result::kComplete: on_record(parser_.record(), now); break;
    case RecordParser::Result::kBadChecksum:
      ++s.checksum_errors;
      violation("bad checksum in the record ending at byte " + std::to_string(s.bytes - 1));
      stop_stage(kReportBadLineChecksum, now);
      return;
    case RecordParser::Result::kMalformed:
      ++s.malformed_records;
      violation("malformed record header ending at byte " + std::to_string(s.bytes - 1));
      stop_stage(kReportBadLineChecksum, now);
      return;
  }
  // on_record may have moved the phase on to kVerifying or kHalted, and then no XOFF is sent. With
  // the defaults it goes at 248 of 256 cells, which leaves 8 for bytes already under way.
  if (phase_ == Phase::kReceiving && !holding_xoff_ && fill_ + config_.xoff_margin >= config_.buffer_size) {
    send_xoff(now);
  }
}

void Modem::on_record(const Record& record, Micros now) {
  StageReport& s = stage();
  ++s.records[record.type];
  switch (record.type) {
    case kDataRecord:
      for (int i = 0; i < record.length; ++i) {
        // Offsets wrap within their 64 KiB segment: with base 0x10000 and offset 0xFFFF, the
        // second byte goes to 0x10000, not 0x20000.
        const uint32_t address = segment_base_ + ((record.offset + i) & 0xFFFF);
        if (!s.flash.write(address, record.data[i])) {
          violation("flash write failed at address " + std::to_string(address));
          stop_stage(kReportWriteError, now);
          return;
        }
      }
      break;
    // Data bytes 0x12 0x34 give 0x1234 * 16 = 0x12340.
    case kExtendedSegmentAddressRecord: segment_base_ = ((uint32_t{record.data[0]} << 8) | record.data[1]) * 16; break;
    case kEndOfFileRecord:
      // previous_type_ still holds the record before this one, as it is updated last. A missing
      // start record does not stop the stage here; send_verdict answers it with the bad CRC
      // report.
      ends_with_start_ = previous_type_ == kStartSegmentAddressRecord;
      if (!ends_with_start_) {
        violation("the image does not end with the start segment address record");
      }
      phase_ = Phase::kVerifying;
      break;
    default: break;
  }
  previous_type_ = record.type;
}

void Modem::send_verdict(Micros at) {
  StageReport& s = stage();
  const ExpectedImage& image = expected();
  // An image with neither bytes nor a CRC to match needs only its closing start record.
  bool good = ends_with_start_;
  if (image.bytes) good = good && matches_expected_ && expected_position_ == image.bytes->size();
  if (image.crc) good = good && s.crc == *image.crc;
  if (fault_here(FaultKind::kNoReport)) {
    phase_ = Phase::kHalted;
    return;
  }
  if (fault_here(FaultKind::kBadCrc)) good = false;
  if (!good) {
    stop_stage(kReportBadCrc, at);
    return;
  }
  send(kReportOk, bit_rate_, at);
  s.final_report = kReportOk;
  if (next_stage_ == 1) {
    // From here on fault_here and expected() refer to the second stage, so its faults already
    // apply to the next wake sequence.
    next_stage_ = 2;
    due_ = at + config_.reset_time;
    phase_ = Phase::kResetting;
  } else {
    due_ = at + config_.restart_time;
    phase_ = Phase::kRestarting;
  }
}

void Modem::on_command_byte(uint8_t byte, Micros now) {
  if (!config_.silent) send(byte, bit_rate_, now);
  if (byte == '\r') {
    const std::size_t line = report_.command_lines.size();
    report_.command_lines.push_back(command_line_);
    command_line_.clear();
    if (!config_.silent && !config_.replies.empty()) {
      // With the replies A and B, the command lines are answered A, B, B and so on.
      const std::size_t choice = line < config_.replies.size() ? line : config_.replies.size() - 1;
      send_text("\r\n" + config_.replies[choice] + "\r\n", now);
    }
  } else if (byte != '\n') {
    command_line_ += static_cast<char>(byte);
  }
}

// After XOFF the PC may still finish the byte it was sending when the XOFF reached it; anything
// later it should have held back. Where the line's times are the wire's (in process), that byte is
// known to the microsecond; in real time, with a grace, the transport and the scheduler blur it,
// even where the line tells the rates (a pseudo-terminal).
void Modem::count_if_beyond_flight(uint32_t bit_rate, Micros now) {
  if (!xoff_on_line_) return;
  if (config_.xoff_grace == 0 && bit_rate_ != 0 && bit_rate != 0) {
    // The XOFF takes one frame to reach the PC, and a byte begun just before that takes one more:
    // at 57600 bit/s, bytes arriving up to 174 + 174 + 1 = 349 us after the XOFF's start are not
    // counted.
    if (now <= xoff_started_ + byte_time(bit_rate_) + byte_time(bit_rate) + kRoundingTolerance) return;
  } else if (!xoff_free_byte_used_ || now <= xoff_started_ + config_.xoff_grace) {
    // One byte is free whenever it comes; further ones only within the grace.
    xoff_free_byte_used_ = true;
    return;
  }
  ++stage().bytes_while_xoff;
}

// Reports queued here still go out, since advance empties pending_ in every phase.
void Modem::stop_stage(uint8_t report_byte, Micros now) {
  send(report_byte, bit_rate_, now);
  stage().final_report = report_byte;
  phase_ = Phase::kHalted;
}

bool Modem::fault_here(FaultKind kind) const {
  return config_.fault.kind == kind && config_.fault.stage == next_stage_;
}

bool Modem::rate_ok(uint32_t bit_rate, uint32_t expected, const char* what) {
  if (bit_rate == 0 || expected == 0 || bit_rate == expected) return true;
  violation(std::string(what) + " at " + std::to_string(bit_rate) + " bit/s instead of " + std::to_string(expected));
  return false;
}

void Modem::send(uint8_t byte, uint32_t bit_rate, Micros due, bool xoff) {
  // Nothing overtakes what is already queued: a byte due at 500 us behind one due at 1000 us
  // leaves at 1000 too. advance and next_change look only at the front and rely on this order.
  if (!pending_.empty() && pending_.back().due > due) due = pending_.back().due;
  pending_.push_back(Pending{byte, bit_rate, due, xoff});
}

void Modem::send_xoff(Micros now) {
  send(kXoff, bit_rate_, now, true);
  holding_xoff_ = true;
  // advance sets this, with the start time, once the XOFF really leaves; until then
  // count_if_beyond_flight counts nothing against the PC.
  xoff_on_line_ = false;
  xoff_free_byte_used_ = false;
  ++stage().xoff_sent;
}

void Modem::send_text(const std::string& text, Micros due) {
  for (char c : text) send(static_cast<uint8_t>(c), bit_rate_, due);
}

void Modem::violation(const std::string& text) {
  if (report_.violations.size() < kMaxViolations) report_.violations.push_back(text);
}

const ExpectedImage& Modem::expected() const { return next_stage_ == 1 ? config_.loader : config_.modem_code; }

}  // namespace modem_sim
