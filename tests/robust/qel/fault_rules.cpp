#include "tests/robust/qel/fault_rules.h"

#include "modem_sim/protocol_constants.h"

namespace robust {
namespace {

const int16_t download_ok = 20;
const int16_t erased = 22;
const int16_t not_responding = 13;
const int16_t handshake_failed = 15;
const int16_t bad_platform = 16;
const int16_t bad_country = 18;
const int16_t unexpected_report = 32;
const uint8_t any_country = 0xE2;
const int16_t platforms[] = {13, 12, 2, 5, 9};
const int16_t country = 0;
// 180 and 108 ticks of 65536 / 1193182 s, less one for the first tick, which may come at once.
const pc::Micros stall_limit = 9831000;
const pc::Micros verdict_limit = 5877000;
// The modem drains its buffer (a quarter of a second at most) and checks the image after the XON.
const pc::Micros checking_time = 300000;
// Bytes the PC may have queued beyond the one the modem has just taken.
const uint32_t queued_ahead = 12;

// While the image streams, the modem's error reports end it as they are, any other byte as 32.
int16_t as_stream_report(uint8_t byte) {
  const int8_t value = static_cast<int8_t>(byte);
  return value >= 24 && value <= 29 ? value : unexpected_report;
}

bool known_platform(uint8_t byte) {
  for (int16_t platform : platforms) {
    if (static_cast<int8_t>(byte) == platform) return true;
  }
  return false;
}

int16_t noise_to_modem(const LineFault& fault, const Strike& strike, const modem_sim::Report& report) {
  // A wake sequence or a probe that the modem does not understand gets no answer.
  if (fault.position < 11) return handshake_failed;
  // A refused stage command: no erase report comes.
  if (fault.position < kImageStart) return not_responding;
  // A damaged image: the modem's report on it, while streaming or as the verdict.
  const size_t stage = static_cast<size_t>(strike.stage - 1);
  return stage < report.stages.size() ? report.stages[stage].final_report : -1;
}

int16_t noise_to_pc(const LineFault& fault, const Strike& strike) {
  const uint8_t byte = fault.byte;
  if (byte == strike.original) return download_ok;
  // The first handshake's acceptance of platform and country stands for the second.
  const bool second = strike.stage == 2;
  switch (fault.position) {
    case kWakeReplyAt: return is_wake_reply(byte) ? download_ok : handshake_failed;
    case kProbeAnswerAt: return handshake_failed;
    case kCountryAt:
      return second || byte == any_country || static_cast<int8_t>(byte) == country ? download_ok : bad_country;
    case kPlatformAt: return second || known_platform(byte) ? download_ok : bad_platform;
    case kZeroAt: return byte == 0 ? download_ok : handshake_failed;
    case kSpareAt:
    case kErasingAt: return download_ok;
    case kErasedAt:
      if (byte == erased) return download_ok;
      // An erase report must never read as a finished download.
      return byte == download_ok ? unexpected_report : byte;
    default:  // the verdict
      return byte;
  }
}

int16_t stray_byte(const LineFault& fault, const ImageSizes& sizes) {
  // Before the next wake reply the handshake skips it.
  if (fault.after_verdict) return download_ok;
  // The PC has queued the whole image and waits for the verdict: this byte is taken as it.
  if (fault.position == kImageStart + sizes.of_stage(fault.stage) - 1) return fault.byte;
  return as_stream_report(fault.byte);
}

// How long the PC lets an XOFF hold it: the stall limit while it streams; near the end of the image
// the verdict's wait may be the one that runs, and the modem still needs the held bytes and its check.
pc::Micros pause_limit(const LineFault& fault, const ImageSizes& sizes) {
  const bool near_the_end = fault.position + queued_ahead >= kImageStart + sizes.of_stage(fault.stage);
  return near_the_end ? verdict_limit - checking_time : stall_limit;
}

}  // namespace

bool is_wake_reply(uint8_t byte) {
  for (uint8_t reply : modem_sim::kWakeReplies) {
    if (byte == reply) return true;
  }
  return false;
}

int16_t expected_status(const LineFault& fault, const Strike& strike, const modem_sim::Report& report,
                        const ImageSizes& sizes) {
  // The modem stopped beyond the end of the conversation, or the fault hit the script: nothing of
  // the script changes the outcome.
  if (!strike.happened || strike.stage == 3) return download_ok;
  switch (fault.kind) {
    case LineFaultKind::kNoiseToModem: return noise_to_modem(fault, strike, report);
    case LineFaultKind::kNoiseToPc: return noise_to_pc(fault, strike);
    case LineFaultKind::kStrayByte: return stray_byte(fault, sizes);
    case LineFaultKind::kXoffPause: return fault.delay > pause_limit(fault, sizes) ? not_responding : download_ok;
    case LineFaultKind::kModemStops:
      // Without a whole identification the handshake fails; after it every wait for the modem ends.
      return strike.modem_bytes < kErasingAt ? handshake_failed : not_responding;
  }
  return -1;
}

int exit_status_for(int16_t status) {
  if (status == download_ok) return 0;
  return (status & 0xFF) == 0 ? 31 : status;
}

}  // namespace robust
