/*
 * Turns the fuzzer's bytes into a script, a script back into bytes, and a script into text for a
 * report. Reader and writer share the flag masks and the packing of action and ticks, so a change
 * to one needs the same change in the other. The reader and the report choose the side whose bytes
 * a position counts by the same test.
 */
#include "fuzz/qel/download_script.h"

#include <cstdio>

namespace qel_fuzz {
namespace {

const uint8_t verbose_flag = 1;
const uint8_t patient_flag = 2;
const uint8_t script_flag = 4;
const size_t event_bytes = 4;

bool counts_modem_bytes(ModemAction action) {
  return action == ModemAction::kNoiseToPc || action == ModemAction::kDelay || action == ModemAction::kLateStray;
}

// The names stand in the order of ModemAction, whose value is the index.
const char* name_of(ModemAction action) {
  static const char* const names[kActions] = {"noise to PC", "stray byte",     "delay",      "XOFF pause",
                                              "silence",     "noise to modem", "late stray", "XON"};
  return names[static_cast<unsigned>(action)];
}

}  // namespace

// Empty input gives the default script, and an incomplete event at the end is dropped: of 7 bytes,
// the flags and one event are read and 2 bytes ignored.
DownloadScript read_download_script(const uint8_t* data, size_t size, const ConversationSize& sizes) {
  DownloadScript script;
  if (size == 0) return script;
  script.verbose = (data[0] & verbose_flag) != 0;
  script.patient = (data[0] & patient_flag) != 0;
  script.with_script = (data[0] & script_flag) != 0;
  for (size_t at = 1; at + event_bytes <= size; at += event_bytes) {
    ScriptedEvent event;
    // For example, 43 gives action 3, kPause, and 5 ticks.
    event.action = static_cast<ModemAction>(data[at] % kActions);
    event.ticks = static_cast<uint8_t>(data[at] / kActions);
    const uint32_t position = static_cast<uint32_t>(data[at + 1] | data[at + 2] << 8);
    event.position = position % ((counts_modem_bytes(event.action) ? sizes.modem_bytes : sizes.pc_bytes) + 1);
    event.value = data[at + 3];
    script.events.push_back(event);
  }
  return script;
}

std::string written(const DownloadScript& script) {
  std::string bytes(1, static_cast<char>((script.verbose ? verbose_flag : 0) | (script.patient ? patient_flag : 0) |
                                         (script.with_script ? script_flag : 0)));
  for (const ScriptedEvent& event : script.events) {
    // The product leaves the low three bits clear for the action: 3 | 5 * 8 is 43. Ticks above 31
    // would lose their high bits in the cast.
    bytes += static_cast<char>(static_cast<unsigned>(event.action) | event.ticks * kActions);
    bytes += static_cast<char>(event.position & 0xFF);
    bytes += static_cast<char>(event.position >> 8);
    bytes += static_cast<char>(event.value);
  }
  return bytes;
}

std::string described(const DownloadScript& script) {
  std::string text = script.verbose ? "verbose" : "quiet";
  if (script.patient) text += ", patient modem";
  if (script.with_script) text += ", with a script";
  text += "\n";
  for (const ScriptedEvent& event : script.events) {
    char line[96];
    std::snprintf(line, sizeof line, "  %s at %s byte %u, value 0x%02X, %u ticks\n", name_of(event.action),
                  counts_modem_bytes(event.action) ? "modem" : "PC", event.position, event.value, event.ticks);
    text += line;
  }
  return text;
}

}  // namespace qel_fuzz
