// qel_download_fuzz_seeds DIR: writes the download target's seeds, one file each: a clean run, and
// the faults of the fault matrix's table (noise either way, stray bytes, XOFF pauses short, long and
// for ever, a modem that stops) at the places that table strikes, plus delayed answers and an XON
// nobody asked for. Positions follow the images of the build; they fit the input's 16 bits with the
// small synthetic pair of the fuzz build.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/qel/download_script.h"
#include "tests/support/download_bench.h"
#include "tests/robust/qel/line_fault.h"

namespace {

using qel_fuzz::DownloadScript;
using qel_fuzz::ModemAction;
using robust::kImageStart;

// One file of the corpus. The name becomes the file's name in DIR, so a repeated name would
// overwrite the earlier seed.
struct Seed {
  std::string name;
  DownloadScript script;
};

// Builds a quiet script with a single event; callers set further flags or append events to the
// result. `ticks` must not exceed 31, as the encoding keeps five bits of it.
DownloadScript with(ModemAction action, uint32_t position, uint8_t value, uint8_t ticks = 0, bool patient = false) {
  DownloadScript script;
  script.patient = patient;
  // The braces fill ScriptedEvent in the order of its members, `value` before `ticks`. Both are
  // uint8_t, so swapping them would still compile and make a different event.
  script.events.push_back({action, position, value, ticks});
  return script;
}

std::vector<Seed> seeds() {
  const uint32_t loader = static_cast<uint32_t>(loader_bytes().size());
  const uint32_t modem_code = static_cast<uint32_t>(modem_code_bytes().size());
  // The PC's bytes, counted from 1: the loader's from 15, the second stage's from `second` + 1.
  const uint32_t second = kImageStart + loader;
  // With a loader of 100 bytes and modem code of 200, the loader is bytes 15 to 114, `second` is
  // 114, the second image is bytes 129 to 328 and `last_byte` is 328.
  const uint32_t last_byte = second + kImageStart + modem_code;
  // The modem's bytes are counted from 0, so adding this to an index of the first stage gives the
  // same answer in the second.
  const uint32_t stage2 = robust::kVerdictAt + 1;  // the modem's first byte of the second stage
  DownloadScript clean_verbose;
  clean_verbose.verbose = true;
  clean_verbose.with_script = true;
  // Bytes beyond `last_byte` belong to the configuration script, so this pause needs the flag set
  // below to have a byte to strike.
  DownloadScript pause_in_script = with(ModemAction::kPause, last_byte + 3, 200, 0, true);
  pause_in_script.with_script = true;
  DownloadScript two_pauses = with(ModemAction::kPause, kImageStart + 20, 30, 0, true);
  two_pauses.events.push_back({ModemAction::kPause, second + kImageStart + 40, 150, 2});
  // A value of 0 is a case of its own for two actions: it loses the byte in `lost_byte_loader` and
  // withholds XON for good in `pause_for_ever_in_loader`. The pauses all use the patient modem,
  // which would otherwise time out after a second without a stream byte. Offsets into the images
  // reach 60 in the loader and 150 in the modem code; with shorter images those events would
  // strike elsewhere than their names say.
  return {
      {"clean_quiet", DownloadScript{}},
      {"clean_verbose_with_script", clean_verbose},
      {"noise_to_modem_wake", with(ModemAction::kNoiseToModem, 3, 0x40)},
      {"noise_to_modem_stage_command", with(ModemAction::kNoiseToModem, 13, 0x01)},
      {"noise_to_modem_loader", with(ModemAction::kNoiseToModem, kImageStart + 30, 0x08)},
      {"noise_to_modem_modem_code", with(ModemAction::kNoiseToModem, second + kImageStart + 100, 0x80)},
      {"lost_byte_loader", with(ModemAction::kNoiseToModem, kImageStart + 50, 0)},
      {"noise_to_pc_wake_reply", with(ModemAction::kNoiseToPc, robust::kWakeReplyAt, 0x41)},
      {"noise_to_pc_probe_answer", with(ModemAction::kNoiseToPc, robust::kProbeAnswerAt, 'X')},
      {"noise_to_pc_country", with(ModemAction::kNoiseToPc, robust::kCountryAt, 0x07)},
      {"noise_to_pc_platform", with(ModemAction::kNoiseToPc, robust::kPlatformAt, 7)},
      {"noise_to_pc_zero", with(ModemAction::kNoiseToPc, robust::kZeroAt, 1)},
      {"noise_to_pc_erased_bad", with(ModemAction::kNoiseToPc, robust::kErasedAt, 27)},
      {"noise_to_pc_erased_as_success", with(ModemAction::kNoiseToPc, robust::kErasedAt, 20)},
      {"noise_to_pc_loader_verdict", with(ModemAction::kNoiseToPc, robust::kVerdictAt, 25)},
      {"noise_to_pc_second_platform", with(ModemAction::kNoiseToPc, stage2 + robust::kPlatformAt, 99)},
      {"noise_to_pc_modem_code_verdict", with(ModemAction::kNoiseToPc, stage2 + robust::kVerdictAt, 0)},
      {"stray_report_in_loader", with(ModemAction::kStray, kImageStart + 40, 25)},
      {"stray_zero_in_modem_code", with(ModemAction::kStray, second + kImageStart + 150, 0)},
      {"stray_success_at_last_loader_byte", with(ModemAction::kStray, second, 20)},
      {"stray_after_loader_verdict", with(ModemAction::kLateStray, robust::kVerdictAt, 0x41, 5)},
      {"pause_short_in_loader", with(ModemAction::kPause, kImageStart + 30, 20, 0, true)},
      {"pause_long_in_modem_code", with(ModemAction::kPause, second + kImageStart + 120, 200, 0, true)},
      {"pause_at_end_of_modem_code", with(ModemAction::kPause, last_byte - 6, 60, 0, true)},
      {"pause_for_ever_in_loader", with(ModemAction::kPause, kImageStart + 60, 0, 0, true)},
      {"pause_in_second_handshake", with(ModemAction::kPause, second + 4, 10, 0, true)},
      {"pause_in_script", pause_in_script},
      {"pauses_in_both_images", two_pauses},
      {"silent_from_start", with(ModemAction::kSilence, 0, 0)},
      {"silent_in_wake", with(ModemAction::kSilence, 5, 0)},
      {"silent_after_probe", with(ModemAction::kSilence, 11, 0)},
      {"silent_in_loader", with(ModemAction::kSilence, kImageStart + 40, 0)},
      {"silent_at_end_of_loader", with(ModemAction::kSilence, second - 1, 0)},
      {"silent_in_second_handshake", with(ModemAction::kSilence, second + 3, 0)},
      {"delayed_loader_verdict", with(ModemAction::kDelay, robust::kVerdictAt, 120)},
      {"delayed_erase_report", with(ModemAction::kDelay, robust::kErasingAt, 30)},
      {"xon_unasked_in_modem_code", with(ModemAction::kXon, second + kImageStart + 60, 0)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qel_download_fuzz_seeds DIR\n");
    return 2;
  }
  for (const Seed& seed : seeds()) {
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    std::ofstream file(path, std::ios::binary);
    // The string is written by its length, so zero bytes survive: `clean_quiet` is a file of one
    // zero byte.
    file << qel_fuzz::written(seed.script);
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps. The first failure ends the run, and seeds already written stay in
    // place.
    if (!file.flush()) {
      std::fprintf(stderr, "qel_download_fuzz_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
