// Everything about the simulated modem that a test or the command line can choose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modem_sim {

using Micros = uint64_t;

enum class FaultKind {
  kNone,
  kSilence,           // never answers the wake sequence
  kWakeNoise,         // sends `count` copies of `byte` before the wake reply
  kWrongPlatform,     // identifies with platform `byte`
  kWrongCountry,      // identifies with country `byte`
  kNonzeroByte,       // identifies with `byte` where a zero belongs
  kWrongProbeAnswer,  // answers the probe with `byte` instead of "Q"
  kEraseReport,       // reports `byte` instead of "erased"
  kStreamByte,        // sends `byte` (an error report or any other byte) after `count` bytes of the stage
  kXoffForever,       // sends XOFF after `count` bytes of the stage and never XON
  kBadCrc,            // reports a bad CRC whatever arrived
  kNoReport,          // stays silent after the end-of-file record
};

struct Fault {
  FaultKind kind = FaultKind::kNone;
  int stage = 1;  // 1: the loader stage and its handshake, 2: the modem code stage and its handshake
  uint8_t byte = 0;
  uint32_t count = 0;
};

// The byte a fault uses unless told otherwise.
uint8_t default_fault_byte(FaultKind kind);

struct Identification {
  uint8_t country = 0x00;
  uint8_t platform = 13;
  uint8_t zero = 0x00;
  uint8_t fourth = 0x01;
};

// What a stage's image must be: its exact bytes, or their CRC-16; with neither, any well-formed image passes.
struct ExpectedImage {
  std::optional<std::vector<uint8_t>> bytes;
  std::optional<uint16_t> crc;
};

struct Config {
  Identification identification;
  uint8_t wake_reply = 0;  // 0: the first of the wake replies the build knows
  Fault fault;

  ExpectedImage loader;
  ExpectedImage modem_code;

  // Timing, in microseconds.
  Micros reply_delay = 1000;            // from a command to its first answer
  Micros probe_answer_delay = 150000;   // from the probe to its answer: the PC drains for two ticks first
  Micros identification_delay = 20000;  // from the end of the probe answer to the identification
  Micros erase_time = 1000000;
  Micros gap_limit = 1000000;     // longest silence between stream bytes, not counting XOFF pauses
  Micros verify_time = 50000;     // CRC calculation after the last byte has been written
  Micros reset_time = 500000;     // the restart between the two stages
  Micros restart_time = 1000000;  // the restart into the new modem code

  // Flow control: XOFF when no more than xoff_margin cells are free, XON when it has drained to a quarter.
  uint32_t buffer_size = 256;
  uint32_t xoff_margin = 8;     // below buffer_size
  uint32_t write_speed = 4000;  // bytes written to flash per second
  // Where the line carries no bit rate, bytes that arrive this soon after the XOFF left were in transit.
  Micros xoff_grace = 0;

  // The restarted modem: echo, then one reply per command line (the last one repeats).
  std::vector<std::string> replies = {"OK"};
  bool silent = false;
};

}  // namespace modem_sim
