/*
 * Puts a line fault into words: describe() takes the kind's name from name_of() and adds the other
 * fields.
 */
#include "tests/robust/qel/line_fault.h"

#include <cstdio>

namespace robust {

const char* name_of(LineFaultKind kind) {
  switch (kind) {
    case LineFaultKind::kNoiseToModem: return "noise to the modem";
    case LineFaultKind::kNoiseToPc: return "noise to the PC";
    case LineFaultKind::kStrayByte: return "stray byte";
    case LineFaultKind::kXoffPause: return "XOFF pause";
    case LineFaultKind::kModemStops: return "modem stops";
  }
  return "?";
}

std::string describe(const LineFault& fault) {
  char text[160];
  // The fields are printed whatever the kind, so those a kind does not use show as well; a delay
  // of 9500000 microseconds reads 9.500 s.
  std::snprintf(text, sizeof text, "%s: stage %d, %s %u, byte 0x%02X, %.3f s", name_of(fault.kind), fault.stage,
                fault.after_verdict ? "after the verdict, at" : "position", static_cast<unsigned>(fault.position),
                fault.byte, static_cast<double>(fault.delay) / 1e6);
  return text;
}

}  // namespace robust
