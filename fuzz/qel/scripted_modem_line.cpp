/*
 * Puts scripted disturbances between the PC and the simulated modem: extra, altered, lost and late
 * bytes, and silence. The PC's bytes pass through receive to the modem and can set off events; the
 * modem's bytes are captured in advance, altered or delayed, and join the script's own in one list
 * ordered by time. What is due goes out on the line and stays in in_flight_ until it arrives, when
 * the flow watch learns of it. Both receive and advance begin with note_arrivals, so the rules are
 * judged on what the PC has received by then.
 */
#include "fuzz/qel/scripted_modem_line.h"

#include <algorithm>
#include <string>
#include <utility>

#include "fuzz/qel/script_folder.h"
#include "qel/serial/byte_queue.h"

namespace qel_fuzz {
namespace {

const uint8_t xon = 0x11;
const uint8_t xoff = 0x13;
const uint32_t default_bit_rate = 57600;
// 65536 / 1193182 s.
const pc::Micros tick = 54925;

bool is_flow_control(uint8_t byte) { return byte == xon || byte == xoff; }

}  // namespace

ScriptedModemLine::ScriptedModemLine(modem_sim::Config config, const DownloadScript& script, pc::Micros quiet_limit,
                                     pc::Micros latency)
    : modem_(std::move(config)), events_(script.events), quiet_limit_(quiet_limit), flow_(latency) {
  // Events at position 0 take effect before the PC has sent anything.
  after_pc_byte(0);
}

void ScriptedModemLine::receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) {
  note_arrivals(now);
  if (flow_.sent(now, bit_rate)) {
    fail("qel download", "a byte was sent while the modem held XOFF, beyond those under way",
         "at " + std::to_string(now) + " us, the PC's byte " + std::to_string(pc_bytes_ + 1));
  }
  pc_rate_ = bit_rate;
  ++pc_bytes_;
  if (silent_) return;
  bool lost = false;
  // Positions count the PC's bytes from 1. Value 0 loses the byte, any other flips bits: 0x01
  // turns 0x51 into 0x50. A lost byte still sets off the events at its position.
  for (const ScriptedEvent& event : events_) {
    if (event.action != ModemAction::kNoiseToModem || event.position != pc_bytes_) continue;
    if (event.value == 0) lost = true;
    byte ^= event.value;
  }
  if (!lost) modem_.receive(byte, bit_rate, now);
  after_pc_byte(now);
}

void ScriptedModemLine::after_pc_byte(pc::Micros now) {
  for (const ScriptedEvent& event : events_) {
    if (event.position != pc_bytes_) continue;
    const pc::Micros at = now + event.ticks * tick;
    switch (event.action) {
      case ModemAction::kStray: schedule(event.value, at); break;
      case ModemAction::kPause:
        schedule(xoff, at);
        // With value 0 no XON follows from this event.
        if (event.value != 0) schedule(xon, at + event.value * tick);
        break;
      // Takes hold at once, whatever `ticks` says; bytes already scheduled still go out.
      case ModemAction::kSilence: silent_ = true; break;
      case ModemAction::kXon: schedule(xon, at); break;
      default: break;
    }
  }
}

void ScriptedModemLine::advance(pc::Micros now, pc::LineOutput& out) {
  note_arrivals(now);
  // last_arrival_ can lie ahead of `now` while bytes are on the line, so the limit is added to it
  // and no difference is taken.
  if (now > last_arrival_ + quiet_limit_) {
    fail("qel download", "hang: the program waits beyond every bound its waits add up to",
         "at " + std::to_string(now) + " us, the last byte from the modem's side at " + std::to_string(last_arrival_));
  }
  if (!silent_) {
    capture_.bytes.clear();
    modem_.advance(now, capture_);
    // Without a delay a byte is scheduled for `now` and leaves in the deliver_due below, in the
    // same pass.
    for (const Scheduled& byte : capture_.bytes) from_modem(byte, now);
  }
  deliver_due(now, out);
}

void ScriptedModemLine::from_modem(Scheduled sent, pc::Micros now) {
  // Flow control takes no index, so positions here count only the other bytes, from 0. It shares
  // the delay and so keeps its place among them.
  if (is_flow_control(sent.byte)) {
    schedule(sent.byte, now + delay_, sent.bit_rate);
    return;
  }
  const uint32_t index = modem_bytes_++;
  for (const ScriptedEvent& event : events_) {
    if (event.position != index) continue;
    if (event.action == ModemAction::kNoiseToPc) sent.byte = event.value;
    // Delays add up and stay: 2 ticks here and 1 at a later byte put everything from that byte on
    // 3 ticks (164775 us) behind.
    if (event.action == ModemAction::kDelay) delay_ += event.value * tick;
    if (event.action == ModemAction::kLateStray) schedule(event.value, now + delay_ + 4 * event.ticks * tick);
  }
  schedule(sent.byte, now + delay_, sent.bit_rate);
}

void ScriptedModemLine::schedule(uint8_t byte, pc::Micros at, uint32_t bit_rate) {
  const auto later = std::upper_bound(scheduled_.begin(), scheduled_.end(), at,
                                      [](pc::Micros time, const Scheduled& item) { return time < item.at; });
  scheduled_.insert(later, Scheduled{byte, bit_rate, at});
}

void ScriptedModemLine::deliver_due(pc::Micros now, pc::LineOutput& out) {
  size_t due = 0;
  while (due < scheduled_.size() && scheduled_[due].at <= now) ++due;
  for (size_t i = 0; i < due; ++i) {
    const uint8_t byte = scheduled_[i].byte;
    // The modem follows the PC's rate itself; the bytes the script adds go at the PC's last one.
    const uint32_t rate = scheduled_[i].bit_rate != 0 ? scheduled_[i].bit_rate
                          : pc_rate_ != 0             ? pc_rate_
                                                      : default_bit_rate;
    // On a free line, two bytes due together at 1000 us and 57600 bit/s arrive at 1174 and 1348
    // us.
    out.send(byte, rate);
    // As the UART takes them: one after another, each arriving when its stop bit ends.
    line_free_at_ = std::max(now, line_free_at_) + pc::frame_time(rate);
    last_arrival_ = line_free_at_;
    in_flight_.push_back(Scheduled{byte, rate, line_free_at_});
  }
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(due));
}

// What the PC reads, and whether it obeys an XON or XOFF, is a matter of the moment a byte arrives.
void ScriptedModemLine::note_arrivals(pc::Micros now) {
  size_t arrived = 0;
  // line_free_at_ only grows, so in_flight_ is in order of arrival and the first later byte ends
  // the loop.
  for (; arrived < in_flight_.size() && in_flight_[arrived].at <= now; ++arrived) {
    const Scheduled& sent = in_flight_[arrived];
    const uint32_t receiving = uart_ != nullptr ? uart_->bit_rate() : sent.bit_rate;
    const uint8_t byte = receiving == sent.bit_rate ? sent.byte : pc::sampled_byte(sent.byte, sent.bit_rate, receiving);
    heard_.push_back(byte);
    if (is_flow_control(byte)) flow_.arrived(byte, sent.at, xon_xoff);
  }
  in_flight_.erase(in_flight_.begin(), in_flight_.begin() + static_cast<std::ptrdiff_t>(arrived));
}

pc::Micros ScriptedModemLine::next_change(pc::Micros now) const {
  pc::Micros next = silent_ ? ~pc::Micros{0} : modem_.next_change(now);
  if (!scheduled_.empty() && scheduled_.front().at < next) next = scheduled_.front().at;
  return next;
}

}  // namespace qel_fuzz
