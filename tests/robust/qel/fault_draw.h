// Draws line faults at random, spread over every stage of the conversation, repeatably from a seed.
#pragma once

#include <cstdint>
#include <random>

#include "tests/robust/qel/fault_rules.h"
#include "tests/robust/qel/line_fault.h"

namespace robust {

// The conversation that the faults are spread over.
struct Conversation {
  ImageSizes images;
  uint32_t script_bytes = 0;  // what the PC sends of the script
  uint32_t echo_bytes = 0;    // what the modem answers to it
};

LineFault draw_fault(std::mt19937_64& random, const Conversation& conversation);

}  // namespace robust
