#include "tests/robust/qel/fault_draw.h"

namespace robust {
namespace {

const uint8_t xon = 0x11;
const uint8_t xoff = 0x13;
const uint32_t handshake_bytes = kImageStart;
// The PC queues at most a dozen bytes ahead of the line: a fault this far before the end of the image
// meets it still streaming.
const uint32_t streaming_margin = 40;
const pc::Micros longest_short_pause = 9500000;
// Short of the verdict's wait of 108 ticks (5.9 s), with the modem's checking time after the pause.
const pc::Micros longest_pause_before_verdict = 5000000;
const pc::Micros shortest_long_pause = 10300000;
const pc::Micros longest_long_pause = 30000000;

class Draw {
 public:
  Draw(std::mt19937_64& random, const Conversation& conversation) : random_(random), c_(conversation) {}

  LineFault fault() {
    LineFault f;
    f.kind = static_cast<LineFaultKind>(below(5));
    switch (f.kind) {
      case LineFaultKind::kNoiseToModem:
        f.stage = stage(3, 6, 1);
        if (f.stage == 3) {
          f.position = below(c_.script_bytes);
        } else {
          f.position = chance(20) ? below(handshake_bytes) : image_byte(f.stage, 0);
        }
        f.byte = static_cast<uint8_t>(1 + below(255));
        break;
      case LineFaultKind::kNoiseToPc:
        f.stage = stage(4, 4, 2);
        f.position = f.stage == 3 ? below(c_.echo_bytes) : below(kVerdictAt + 1);
        f.byte = not_flow_control();
        break;
      case LineFaultKind::kStrayByte: stray(f); break;
      case LineFaultKind::kXoffPause: pause(f); break;
      case LineFaultKind::kModemStops:
        f.position = chance(50) ? below(whole_conversation() + 1) : in_a_short_stage();
        break;
    }
    return f;
  }

 private:
  uint32_t below(uint32_t limit) { return static_cast<uint32_t>(random_() % limit); }
  pc::Micros between(pc::Micros low, pc::Micros high) { return low + random_() % (high - low + 1); }
  bool chance(unsigned percent) { return below(100) < percent; }

  // Stage 1, 2 or 3, weighed by the tenths given.
  int stage(uint32_t loader, uint32_t modem_code, uint32_t script) {
    const uint32_t pick = below(loader + modem_code + script);
    return pick < loader ? 1 : pick < loader + modem_code ? 2 : 3;
  }

  uint32_t image_byte(int of_stage, uint32_t margin) {
    return handshake_bytes + below(c_.images.of_stage(of_stage) - margin);
  }

  uint8_t not_flow_control() {
    for (;;) {
      const uint8_t byte = static_cast<uint8_t>(below(256));
      if (byte != xon && byte != xoff) return byte;
    }
  }

  // Half of them short, half long; a quarter of those in an image come as its last bytes go out.
  void pause(LineFault& f) {
    f.stage = stage(3, 5, 2);
    pc::Micros longest_short = longest_short_pause;
    if (f.stage == 3) {
      f.position = below(c_.script_bytes);
    } else if (chance(25)) {
      // The last bytes still wait in the ring, held, while the PC may wait for the verdict; the few
      // behind the one the modem took may be in the UART already and go out all the same.
      f.position = handshake_bytes + c_.images.of_stage(f.stage) - 6 - below(8);
      longest_short = longest_pause_before_verdict;
    } else {
      f.position = image_byte(f.stage, streaming_margin);
    }
    f.delay = chance(50) ? between(20000, longest_short) : between(shortest_long_pause, longest_long_pause);
  }

  // Half of them are report bytes; the rest may be anything but flow control or a wake reply.
  void stray(LineFault& f) {
    f.stage = stage(4, 5, 1);
    f.byte = chance(50) ? static_cast<uint8_t>(20 + below(10)) : not_flow_control();
    while (is_wake_reply(f.byte)) f.byte = not_flow_control();
    if (f.stage == 3) {
      f.position = below(c_.script_bytes);
      return;
    }
    const uint32_t where = below(4);
    if (where == 0 && f.stage == 1) {
      f.after_verdict = true;
      f.delay = between(50000, 1000000);
    } else if (where == 1) {
      f.position = handshake_bytes + c_.images.of_stage(f.stage) - 1;
    } else {
      f.position = image_byte(f.stage, streaming_margin);
    }
  }

  uint32_t whole_conversation() const {
    return 2 * handshake_bytes + c_.images.loader + c_.images.modem_code + c_.script_bytes;
  }

  // The handshakes, the ends of the images and the script are short; they get half of the stops.
  uint32_t in_a_short_stage() {
    const uint32_t second_stage = handshake_bytes + c_.images.loader;
    switch (below(4)) {
      case 0: return below(handshake_bytes + 1);
      case 1: return second_stage + below(handshake_bytes + 1);
      case 2: return second_stage - below(3);
      default: return second_stage + handshake_bytes + c_.images.modem_code + below(c_.script_bytes + 1);
    }
  }

  std::mt19937_64& random_;
  const Conversation& c_;
};

}  // namespace

LineFault draw_fault(std::mt19937_64& random, const Conversation& conversation) {
  return Draw(random, conversation).fault();
}

}  // namespace robust
