// What the fuzzer's bytes make of the modem's side of a whole download: the simulated modem answers
// as it would, and the script changes what reaches the PC and when, what reaches the modem, when
// XOFF and XON come, and when the modem falls silent.
//
// Input: one byte of flags, then events of four bytes each: the action in the low three bits of the
// first with a count of ticks in its high five, a position in the next two (low byte first), and a
// value. The PC's bytes are counted from 1 over the whole run, position 0 being the start; the
// modem's bytes from 0, flow control not counted. A position is taken modulo one more than the
// bytes of a clean run, so that every event can strike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel_fuzz {

enum class ModemAction : uint8_t {
  kNoiseToPc,     // the modem's byte `position` reaches the PC as `value`
  kStray,         // `value` reaches the PC `ticks` after the PC's byte `position`
  kDelay,         // from the modem's byte `position` on, all it sends comes `value` ticks later
  kPause,         // XOFF `ticks` after the PC's byte `position`, XON `value` ticks after it (0: never)
  kSilence,       // after the PC's byte `position` the modem neither hears nor answers any more
  kNoiseToModem,  // the PC's byte `position` reaches the modem XORed with `value` (0: lost)
  kLateStray,     // `value` reaches the PC 4 x `ticks` after the modem's byte `position`
  kXon,           // XON `ticks` after the PC's byte `position`
};
constexpr unsigned kActions = 8;

struct ScriptedEvent {
  ModemAction action = ModemAction::kStray;
  uint32_t position = 0;
  uint8_t value = 0;
  uint8_t ticks = 0;  // 0 to 31
};

struct DownloadScript {
  bool verbose = false;      // the progress bar and the step titles (/P), else quiet (/Q)
  bool patient = false;      // the modem waits a minute, not a second, for the next stream byte
  bool with_script = false;  // a configuration script of two lines follows the download
  std::vector<ScriptedEvent> events;
};

// The bytes of a clean run, each side.
struct ConversationSize {
  uint32_t pc_bytes;
  uint32_t modem_bytes;
};

DownloadScript read_download_script(const uint8_t* data, size_t size, const ConversationSize& sizes);
// The input that reads back as `script` (positions already in range).
std::string written(const DownloadScript& script);
// One line per event, for a finding's report.
std::string described(const DownloadScript& script);

}  // namespace qel_fuzz
