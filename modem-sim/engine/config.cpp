/*
 * Picks a fault's byte when none is given: the identification ones differ from the healthy
 * defaults (platform 7 against 13), and kinds without a byte get 0.
 */
#include "modem-sim/engine/config.h"

namespace modem_sim {

uint8_t default_fault_byte(FaultKind kind) {
  switch (kind) {
    case FaultKind::kWakeNoise: return 0xFF;
    case FaultKind::kWrongPlatform: return 7;
    case FaultKind::kWrongCountry: return 1;
    case FaultKind::kNonzeroByte: return 1;
    case FaultKind::kWrongProbeAnswer: return 'R';
    case FaultKind::kEraseReport: return 27;
    case FaultKind::kStreamByte: return 25;
    default: return 0;
  }
}

}  // namespace modem_sim
