#include "fuzz/qel/flow_watch.h"

#include "qel/platform/linux/pc/uart8250.h"

namespace qel_fuzz {
namespace {

const uint8_t xon = 0x11;
const uint8_t xoff = 0x13;

}  // namespace

void FlowWatch::arrived(uint8_t byte, pc::Micros at, bool obeyed) {
  if (!obeyed) return;
  const bool holding = !holds_.empty() && holds_.back().until == open;
  if (byte == xoff && !holding) holds_.push_back({at, open});
  if (byte == xon && holding) holds_.back().until = at;
}

bool FlowWatch::sent(pc::Micros end, uint32_t bit_rate) {
  const pc::Micros frame = pc::frame_time(bit_rate);
  const pc::Micros start = end - frame;
  for (auto hold = holds_.rbegin(); hold != holds_.rend(); ++hold) {
    if (hold->until != open && hold->until <= start) break;  // earlier holds ended earlier still
    // A byte queued in the UART before the handler saw the XOFF starts within a frame of it.
    if (start > hold->from + latency_ + frame && start < hold->until) {
      ++late_bytes_;
      return true;
    }
  }
  return false;
}

}  // namespace qel_fuzz
