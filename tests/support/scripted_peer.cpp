/*
 * Queues bytes with their due times, releases them to the line as advance() is given later times,
 * and logs what receive() is handed.
 */
#include "tests/support/scripted_peer.h"

namespace pc {

void ScriptedPeer::send_at(Micros at, uint8_t byte, uint32_t bit_rate) { script_.push_back({at, byte, bit_rate}); }

std::vector<uint8_t> ScriptedPeer::received_bytes() const {
  std::vector<uint8_t> bytes;
  for (const Received& r : received_) bytes.push_back(r.byte);
  return bytes;
}

void ScriptedPeer::receive(uint8_t byte, uint32_t bit_rate, Micros now) { received_.push_back({byte, bit_rate, now}); }

void ScriptedPeer::advance(Micros now, LineOutput& out) {
  // Only the front is examined: sends queued for 50 and then 20 both leave at 50.
  while (!script_.empty() && script_.front().at <= now) {
    out.send(script_.front().byte, script_.front().bit_rate);
    script_.pop_front();
  }
}

}  // namespace pc
