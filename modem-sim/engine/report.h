// What the simulated modem saw, for tests and the JSON report to assert on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modem-sim/engine/flash.h"

namespace modem_sim {

struct StageReport {
  int stage = 0;            // 1: loader, 2: modem code
  uint32_t bit_rate = 0;    // of the stage's wake sequence, stage command and records; 0 where the line carries none
  uint32_t probe_rate = 0;  // of the probe that opened the stage
  uint8_t stage_byte = 0;
  uint8_t letter = 0;
  uint8_t guard = 0;
  bool accepted = false;

  uint32_t records[4] = {};  // by record type
  uint32_t bytes = 0;
  uint32_t checksum_errors = 0;
  uint32_t malformed_records = 0;
  uint32_t xoff_sent = 0;
  uint32_t bytes_while_xoff = 0;  // beyond the one in flight when XOFF arrived
  uint32_t overruns = 0;          // bytes lost to a full buffer
  uint32_t rate_errors = 0;       // bytes lost because they came at another bit rate
  uint16_t crc = 0xFFFF;
  int final_report = -1;  // the report byte that ended the stage: 20 or 25 after the image, or an error; -1 for none
  Flash flash;
};

struct Report {
  uint32_t bit_rate = 0;  // learned from the wake sequence; 0 where the line carries no rate
  bool refused = false;   // the PC answered the identification with 0x00
  std::vector<StageReport> stages;
  std::vector<std::string> command_lines;
  std::vector<std::string> violations;  // the PC broke the protocol; the first ones, in order
};

}  // namespace modem_sim
