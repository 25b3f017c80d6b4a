// The final status that the program's rules give for a line fault, from where it struck and what the
// modem reported about the image it received.
#pragma once

#include <cstdint>

#include "modem-sim/engine/report.h"
#include "tests/robust/qel/faulty_line.h"

namespace robust {

// The bytes of the two images, for knowing when the PC has queued its last one.
struct ImageSizes {
  uint32_t loader = 0;
  uint32_t modem_code = 0;
  uint32_t of_stage(int stage) const { return stage == 1 ? loader : modem_code; }
};

int16_t expected_status(const LineFault& fault, const Strike& strike, const modem_sim::Report& report,
                        const ImageSizes& sizes);

// One of the bytes with which the awake boot monitor answers the wake sequence.
bool is_wake_reply(uint8_t byte);

// The exit status of a run that ends with `status`.
int exit_status_for(int16_t status);

}  // namespace robust
