// A record of the port accesses made on the emulated PC, in order, for tests to compare.
#pragma once

#include <cstdint>
#include <vector>

#include "qel/platform/linux/pc/line.h"

namespace pc {

struct PortAccess {
  enum Direction : uint8_t { in, out };
  Direction direction;
  uint16_t port;
  uint8_t value;  // the value read or written
  Micros time;
  bool interrupts_enabled;  // the interrupt flag at the time of the access
};

// Accesses compare by what was done (direction, port, value), not when: a test can spell out a sequence.
inline bool operator==(const PortAccess& a, const PortAccess& b) {
  return a.direction == b.direction && a.port == b.port && a.value == b.value;
}

using PortTrace = std::vector<PortAccess>;

}  // namespace pc
