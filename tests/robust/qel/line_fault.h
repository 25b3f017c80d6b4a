// One fault on the line between the emulated PC and the simulated modem, and where it strikes.
//
// The conversation is counted in stages: stage 1 is the loader and stage 2 the modem code,
// each from the first wake byte to the modem's verdict on the image; stage 3 is the configuration
// script. In stages 1 and 2 the PC's bytes are the wake sequence (0 to 9), the probe (10), the stage
// command (11 to 13) and the image (from 14); the modem's bytes, flow control not counted, are the
// wake reply (0), the probe answer (1), the identification (2 to 5), the erase reports (6, 7) and
// the verdict (8).
#pragma once

#include <cstdint>
#include <string>

#include "qel/platform/linux/pc/line.h"

namespace robust {

enum class LineFaultKind {
  kNoiseToModem,  // the PC's byte `position` of the stage reaches the modem XORed with `byte`
  kNoiseToPc,     // the modem's byte `position` of the stage reaches the PC as `byte`
  kStrayByte,     // `byte` reaches the PC after the PC's byte `position` of the stage, or `delay`
                  // after the stage's verdict
  kXoffPause,     // XOFF after the PC's byte `position` of the stage, XON `delay` later
  kModemStops,    // the modem takes `position` bytes of the whole conversation, then neither
                  // listens nor answers any more
};

struct LineFault {
  LineFaultKind kind = LineFaultKind::kNoiseToModem;
  int stage = 1;
  uint32_t position = 0;
  uint8_t byte = 0;
  pc::Micros delay = 0;
  bool after_verdict = false;  // kStrayByte only
};

// The PC's bytes of a stage before its image: wake sequence, probe, stage command.
constexpr uint32_t kImageStart = 14;
// The modem's bytes of a stage, flow control not counted.
constexpr uint32_t kWakeReplyAt = 0;
constexpr uint32_t kProbeAnswerAt = 1;
constexpr uint32_t kCountryAt = 2;
constexpr uint32_t kPlatformAt = 3;
constexpr uint32_t kZeroAt = 4;
constexpr uint32_t kSpareAt = 5;
constexpr uint32_t kErasingAt = 6;
constexpr uint32_t kErasedAt = 7;
constexpr uint32_t kVerdictAt = 8;

// The kind's name, as the figures show it.
const char* name_of(LineFaultKind kind);
// One line that says what the fault is, for the test's messages.
std::string describe(const LineFault& fault);

}  // namespace robust
