// The boot handshake against the simulated boot monitor, and against a monitor that stops short.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <vector>

#include "qel/control/boot_handshake.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "tests/support/download_bench.h"
#include "qel/serial/serial_port.h"

namespace {

using modem_sim::FaultKind;

// The bytes the PC sends before any answer: the wake sequence and one probe byte.
const size_t wake_and_probe = sizeof wake_sequence + 1;

// What the PC sent after the wake sequence and the probe.
std::vector<uint8_t> sent_after_probe(const TimedModem& modem) {
  const std::vector<uint8_t>& bytes = modem.bytes();
  // A run that stopped at or before the probe gives an empty list, which is how the tests see that
  // no answer was sent.
  if (bytes.size() <= wake_and_probe) return {};
  return std::vector<uint8_t>(bytes.begin() + wake_and_probe, bytes.end());
}

// The command is passed to boot_handshake, and answer lists every byte expected after the probe:
// three for an acceptance, one for a refusal.
struct IdentificationCase {
  const char* name;
  modem_sim::Identification identification;
  uint8_t command;
  int16_t status;
  std::vector<uint8_t> answer;
};

// Cases show by name in test listings.
void PrintTo(const IdentificationCase& c, std::ostream* out) { *out << c.name; }

class IdentificationTest : public ::testing::TestWithParam<IdentificationCase> {};

TEST_P(IdentificationTest, DecidesAndAnswers) {
  const IdentificationCase& c = GetParam();
  modem_sim::Config config;
  config.identification = c.identification;
  Bench bench(config);
  serial_open();
  // Command 1 goes with 2 and command 2 with 4; that first argument is also the first byte
  // expected in an accepting answer.
  EXPECT_EQ(boot_handshake(c.command == 2 ? 4 : 2, c.command), c.status);
  // Gives answer bytes still on their way 20 ms of virtual time to arrive before they are
  // compared.
  bench.pc().idle_until(bench.now() + 20000);
  EXPECT_EQ(sent_after_probe(bench.modem()), c.answer);
  // Whatever the decision, the divisor must be back at its default once the identification has
  // been read.
  EXPECT_EQ(settings.divisor, default_settings.divisor);
}

const uint8_t refusal = 0x00;

// The first identification byte is the country and the second the platform. Countries 0x00 and
// 0xE2 pass and 0x01 does not; when both are bad, the platform is the one reported. 0x8D is 13
// with the top bit set and is refused although 13 passes, so the whole byte counts.
INSTANTIATE_TEST_SUITE_P(
    BootHandshake, IdentificationTest,
    ::testing::Values(
        IdentificationCase{
            "country0_platform13", {0x00, 13, 0, 1}, 1, STATUS_HANDSHAKE_COMPLETE, {0x02, 'I', stage_guard[0]}},
        IdentificationCase{
            "countryE2_platform9", {0xE2, 9, 0, 1}, 1, STATUS_HANDSHAKE_COMPLETE, {0x02, 'I', stage_guard[0]}},
        IdentificationCase{
            "modem_code_stage", {0x00, 2, 0, 0xFF}, 2, STATUS_HANDSHAKE_COMPLETE, {0x04, 'U', stage_guard[1]}},
        IdentificationCase{"platform7", {0x00, 7, 0, 1}, 1, STATUS_BAD_PLATFORM, {refusal}},
        IdentificationCase{"platform_with_top_bit", {0x00, 0x8D, 0, 1}, 1, STATUS_BAD_PLATFORM, {refusal}},
        IdentificationCase{"platform12_country1", {0x01, 12, 0, 1}, 1, STATUS_BAD_COUNTRY, {refusal}},
        IdentificationCase{"bad_platform_and_country", {0x01, 7, 0, 1}, 1, STATUS_BAD_PLATFORM, {refusal}},
        IdentificationCase{"third_byte_not_zero", {0x00, 5, 1, 1}, 1, STATUS_HANDSHAKE_FAILED, {refusal}}),
    [](const ::testing::TestParamInfo<IdentificationCase>& info) { return info.param.name; });

// Stray bytes must not be taken for the reply or end the wait for it.
TEST(BootHandshake, NoiseBeforeTheWakeReplyIsSkipped) {
  modem_sim::Config config;
  config.fault = {FaultKind::kWakeNoise, 1, 0xFF, 7};
  Bench bench(config);
  serial_open();
  EXPECT_EQ(boot_handshake(2, 1), STATUS_HANDSHAKE_COMPLETE);
}

// Country 1 and platform 7 are both refused in a first handshake. They pass here because the flags
// are already true and the handshake does not clear them.
TEST(BootHandshake, FlagsStayFromTheFirstHandshake) {
  modem_sim::Config config;
  config.identification = {0x01, 7, 0, 1};
  Bench bench(config);
  // Set after the bench is built, since its constructor clears both flags.
  platform_ok = country_ok = true;
  serial_open();
  EXPECT_EQ(boot_handshake(4, 2), STATUS_HANDSHAKE_COMPLETE);
}

// A failed probe costs the whole window, which ends 179 to 180 tick periods after it began. Without a
// wake reply the probe still goes out once the window is over, and its 2-tick drain follows.
TEST(BootHandshake, SilentModemFailsAfterTheWindowAndTheProbeDrain) {
  modem_sim::Config config;
  config.fault = {FaultKind::kSilence, 1, 0, 0};
  Bench bench(config);
  serial_open();
  const pc::Micros start = bench.now();
  EXPECT_EQ(boot_handshake(2, 1), STATUS_HANDSHAKE_FAILED);
  const double ticks = in_ticks(bench.now() - start);
  // The window takes 179 to 180 ticks and the drain 1 to 2, as a countdown can start partway into
  // a tick. That makes 180 to 182, with 0.1 to spare for the code around them.
  EXPECT_GE(ticks, 180.0);
  EXPECT_LE(ticks, 182.1);
  EXPECT_TRUE(sent_after_probe(bench.modem()).empty());
}

TEST(BootHandshake, ProbeAnsweredWronglyFailsAtTheEndOfTheWindowAt9600) {
  modem_sim::Config config;
  config.fault = {FaultKind::kWrongProbeAnswer, 1, 'R', 0};
  Bench bench(config);
  serial_open();
  const pc::Micros start = bench.now();
  EXPECT_EQ(boot_handshake(2, 1), STATUS_HANDSHAKE_FAILED);
  const double ticks = in_ticks(bench.now() - start);
  // The probe went out within the window, so no drain is added and the window alone sets the time.
  EXPECT_GE(ticks, 179.0);
  EXPECT_LE(ticks, 180.1);
  // 115200 / 12 is 9600: after this failure the port stays at the rate of the probe's reply.
  EXPECT_EQ(settings.divisor, 12);
  EXPECT_TRUE(sent_after_probe(bench.modem()).empty());
}

// A boot monitor that wakes and echoes the probe but sends only part of its identification.
class ShortIdentificationPeer : public pc::LinePeer {
 public:
  explicit ShortIdentificationPeer(std::vector<uint8_t> identification) : identification_(identification) {}

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override {
    received_.push_back(byte);
    // Only the number of bytes is checked, not their values, and the reply uses the rate of the
    // last wake byte.
    if (received_.size() == sizeof wake_sequence) queue(now, wake_replies[1], bit_rate);
    // The probe counts only as 'Q' at 19200. Its echo comes at 9600 and the identification at
    // 57600, so the PC has to change its rate twice; the 20 ms between the two replies leaves time
    // for the second change.
    if (received_.size() == wake_and_probe && byte == 'Q' && bit_rate == 19200) {
      queue(now + 150000, 'Q', 9600);
      for (uint8_t id : identification_) queue(now + 170000, id, 57600);
    }
  }
  void advance(pc::Micros now, pc::LineOutput& out) override {
    // Looks only at the front, so entries have to be queued in order of time; an earlier one
    // behind a later one would be held up.
    while (!pending_.empty() && pending_.front().at <= now) {
      out.send(pending_.front().byte, pending_.front().bit_rate);
      pending_.pop_front();
    }
  }
  const std::vector<uint8_t>& received() const { return received_; }

 private:
  struct Pending {
    pc::Micros at;
    uint8_t byte;
    uint32_t bit_rate;
  };
  void queue(pc::Micros at, uint8_t byte, uint32_t bit_rate) { pending_.push_back({at, byte, bit_rate}); }

  std::vector<uint8_t> identification_;
  std::vector<uint8_t> received_;
  std::deque<Pending> pending_;
};

TEST(BootHandshake, IdentificationCutShortFailsWithoutAnAnswer) {
  // Tries 0 to 3 of the four bytes, each with a new peer and PC.
  for (size_t count = 0; count < 4; ++count) {
    const std::vector<uint8_t> full = {0x00, 13, 0x00, 0x01};
    ShortIdentificationPeer peer(std::vector<uint8_t>(full.begin(), full.begin() + count));
    pc::VirtualClock clock;
    pc::EmulatedPc machine(clock, peer);
    pc::ActivePc active(machine);
    // Needed here because there is no Bench, whose constructor would do it.
    reset_program_state();
    serial_open();
    const pc::Micros start = machine.now();
    EXPECT_EQ(boot_handshake(2, 1), STATUS_HANDSHAKE_FAILED) << count << " identification bytes";
    // A missing byte is noticed only when the window runs out, not sooner.
    EXPECT_GE(in_ticks(machine.now() - start), 179.0);
    machine.idle_until(machine.now() + 100000);
    // The idle time before this lets a late answer arrive, so an unchanged count shows that not
    // even a refusal was sent.
    EXPECT_EQ(peer.received().size(), wake_and_probe) << count << " identification bytes";
    // With two or three bytes the acceptable platform 13 has already arrived, yet the flag must
    // stay false until the identification is complete.
    EXPECT_FALSE(platform_ok);
  }
}

// The counterpart of the test above: the same peer with all four bytes succeeds, so the failures
// there come from the missing bytes and not from the peer's timing or rates.
TEST(BootHandshake, FullIdentificationFromTheShortPeerIsAccepted) {
  ShortIdentificationPeer peer({0x00, 13, 0x00, 0x01});
  pc::VirtualClock clock;
  pc::EmulatedPc machine(clock, peer);
  pc::ActivePc active(machine);
  reset_program_state();
  serial_open();
  EXPECT_EQ(boot_handshake(2, 1), STATUS_HANDSHAKE_COMPLETE);
}

}  // namespace
