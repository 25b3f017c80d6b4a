// The simulated modem against a scripted PC in virtual time: both stages, flow control, the
// checks on the stream and on bit rates, and the restarted modem's command interpreter.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "modem-sim/engine/modem_crc16.h"
#include "modem-sim/tests/image_builder.h"
#include "modem_sim/protocol_constants.h"
#include "modem-sim/tests/scripted_pc.h"

namespace modem_sim_test {
namespace {

using Bytes = std::vector<uint8_t>;
using modem_sim::Config;

// The modem sends the first of the wake replies unless its configuration names another.
const uint8_t kReply = modem_sim::kWakeReplies[0];
const Bytes kWake(std::begin(modem_sim::kWakeSequence), std::end(modem_sim::kWakeSequence));
const Bytes kAnswer = {kReply, 'Q', 0x00, 13, 0x00, 0x01};  // wake reply, probe answer, identification

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Runs a whole session. The loader is expected by its bytes and the modem code by its CRC, so both
// ways to check an image are covered.
TEST(ModemTest, BothStagesSucceedAndTheRestartedModemAnswersCommands) {
  const Bytes loader = small_image(0x1000, 40);
  const Bytes modem_code = ImageBuilder()
                               .segment(0x2000)
                               .pattern(0, 300)
                               .segment(0x3000)
                               .pattern(0x10, 20)
                               .start(0x2000, 0x0100)
                               .end()
                               .bytes();
  Config config;
  config.loader.bytes = loader;
  config.modem_code.crc = modem_sim::crc16(modem_code.data(), modem_code.size());
  ScriptedPc pc(config);

  pc.run_stage(1, loader);
  pc.run_stage(2, modem_code);
  // Outlasts the restart into the new modem code, during which the modem is deaf.
  pc.wait(1500000);
  const std::size_t before_commands = pc.heard().size();
  // The second line ends in CR and LF. The CR completes the command, and the LF is echoed after
  // the reply without starting another command line.
  pc.send({'A', 'T', '\r', 'A', 'T', '&', 'W', '\r', '\n'});
  pc.wait(100000);

  const Bytes heard = pc.heard_bytes();
  // Stops the test before the iterators below could run past the end. The 18 bytes are two rounds
  // of six for the handshake and three reports.
  ASSERT_GE(heard.size(), 18u);
  EXPECT_EQ(Bytes(heard.begin(), heard.begin() + 18), concat({kAnswer, {21, 22, 20}, kAnswer, {21, 22, 20}}));
  const std::string echo_and_replies = "AT\r\r\nOK\r\nAT&W\r\r\nOK\r\n\n";
  EXPECT_EQ(pc.heard_bytes(before_commands), Bytes(echo_and_replies.begin(), echo_and_replies.end()));

  // The PC's rates are followed: the probe answer at 9600, everything else at the chosen rate.
  for (const Heard& heard : pc.heard()) {
    // The probe answer is told apart by its value alone, so the commands and replies in this test
    // must not contain a 'Q'.
    EXPECT_EQ(heard.bit_rate, heard.byte == 'Q' ? 9600u : kChosenRate) << int(heard.byte);
  }

  const modem_sim::Report& report = pc.report();
  EXPECT_EQ(report.bit_rate, kChosenRate);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(report.violations.empty()) << report.violations.front();
  ASSERT_EQ(report.stages.size(), 2u);
  const modem_sim::StageReport& first = report.stages[0];
  EXPECT_TRUE(first.accepted);
  // Counts the bytes of the stream with its record framing, 76 here, not the 40 that reach the
  // flash.
  EXPECT_EQ(first.bytes, loader.size());
  // The records are counted by type. The 40 data bytes travel as 16 + 16 + 8, which makes three
  // records of type 0.
  EXPECT_EQ(first.records[0], 3u);
  EXPECT_EQ(first.final_report, 20);
  // The three data records adjoin, so they form a single extent. Paragraph 0x1000 times 16 is the
  // address 0x10000.
  ASSERT_EQ(first.flash.extents().size(), 1u);
  EXPECT_EQ(first.flash.extents()[0].address, 0x10000u);
  EXPECT_EQ(first.flash.extents()[0].bytes.size(), 40u);
  EXPECT_EQ(first.flash.extents()[0].bytes[39], uint8_t(39 * 7 + 3));

  const modem_sim::StageReport& second = report.stages[1];
  EXPECT_EQ(second.stage_byte, 4);
  EXPECT_EQ(second.letter, 'U');
  EXPECT_EQ(second.guard, modem_sim::kModemGuard);
  // The 300 bytes need 19 records of up to 16 and the 20 bytes need 2, which makes 21.
  EXPECT_EQ(second.records[0], 21u);
  EXPECT_EQ(second.records[1], 1u);
  EXPECT_EQ(second.records[2], 2u);
  EXPECT_EQ(second.records[3], 1u);
  const std::vector<modem_sim::FlashExtent> flash = second.flash.extents();
  ASSERT_EQ(flash.size(), 2u);
  EXPECT_EQ(flash[0].address, 0x20000u);
  EXPECT_EQ(flash[0].bytes.size(), 300u);
  // Paragraph 0x3000 gives 0x30000, and the offset 0x10 is added to it.
  EXPECT_EQ(flash[1].address, 0x30010u);
  EXPECT_EQ(report.command_lines, (std::vector<std::string>{"AT", "AT&W"}));
}

const Bytes kLoader = small_image(0x1000, 40);
const Bytes kModemCode = small_image(0x2000, 64);

// --- Faults: each produces exactly the bytes it promises, in the stage it is set for.

struct FaultCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters and digits.
  const char* name;
  modem_sim::FaultKind kind;
  int stage;
  uint8_t byte;
  uint32_t count;
  Bytes expected;  // everything the PC hears from the faulty stage's wake sequence on
};

class FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, SendsWhatTheFaultPromises) {
  const FaultCase& c = GetParam();
  Config config;
  config.fault = modem_sim::Fault{c.kind, c.stage, c.byte, c.count};
  ScriptedPc pc(config);
  // A fault in the second stage needs a first stage that went through. What the PC heard in it is
  // cut off by `from`.
  if (c.stage == 2) pc.run_stage(1, kLoader);
  const std::size_t from = pc.heard().size();
  pc.run_stage(c.stage, c.stage == 1 ? kLoader : kModemCode);
  // Thirty seconds of virtual time show that nothing more follows, such as a late report or a gap
  // timeout.
  pc.wait(30000000);
  // heard_bytes() leaves flow control out: the XoffForEver case expects nothing after 22, although
  // heard() does hold the XOFF.
  EXPECT_EQ(pc.heard_bytes(from), c.expected);
}

using modem_sim::FaultKind;
// The identification alone, for the case in which another byte takes the place of the probe answer
// before it.
const Bytes kId = {0x00, 13, 0x00, 0x01};
// The expected bytes also show where a session stops: a wrong identification is followed by no
// report, as the PC goes no further, and a report sent in mid-stream is the last byte heard.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(
        FaultCase{"Silence", FaultKind::kSilence, 1, 0, 0, {}},
        FaultCase{"SilenceInTheSecondHandshake", FaultKind::kSilence, 2, 0, 0, {}},
        FaultCase{"NoiseBeforeTheWakeReply", FaultKind::kWakeNoise, 1, 0xFF, 3,
                  concat({{0xFF, 0xFF, 0xFF}, kAnswer, {21, 22, 20}})},
        FaultCase{"WrongPlatform", FaultKind::kWrongPlatform, 1, 7, 0, {kReply, 'Q', 0x00, 7, 0x00, 0x01}},
        FaultCase{"WrongPlatformInTheSecondHandshake",
                  FaultKind::kWrongPlatform,
                  2,
                  7,
                  0,
                  {kReply, 'Q', 0x00, 7, 0x00, 0x01}},
        FaultCase{"WrongCountry", FaultKind::kWrongCountry, 1, 1, 0, {kReply, 'Q', 0x01, 13, 0x00, 0x01}},
        FaultCase{"ZeroByteNotZero", FaultKind::kNonzeroByte, 1, 1, 0, {kReply, 'Q', 0x00, 13, 0x01, 0x01}},
        FaultCase{"ProbeAnsweredWithAnotherByte", FaultKind::kWrongProbeAnswer, 1, 'R', 0,
                  concat({{kReply, 'R'}, kId})},
        FaultCase{"EraseReportOtherThanErased", FaultKind::kEraseReport, 1, 27, 0, concat({kAnswer, {21, 27}})},
        FaultCase{"ErrorReportMidStream", FaultKind::kStreamByte, 1, 29, 10, concat({kAnswer, {21, 22, 29}})},
        FaultCase{"ErrorReportInTheModemCode", FaultKind::kStreamByte, 2, 24, 50, concat({kAnswer, {21, 22, 24}})},
        FaultCase{"ZeroByteMidStream", FaultKind::kStreamByte, 1, 0x00, 1, concat({kAnswer, {21, 22, 0x00}})},
        FaultCase{"OkReportMidStream", FaultKind::kStreamByte, 1, 20, 30, concat({kAnswer, {21, 22, 20}})},
        FaultCase{"HighByteMidStream", FaultKind::kStreamByte, 1, 0x80, 30, concat({kAnswer, {21, 22, 0x80}})},
        FaultCase{"XoffForEver", FaultKind::kXoffForever, 1, 0, 10, concat({kAnswer, {21, 22}})},
        FaultCase{"BadCrc", FaultKind::kBadCrc, 1, 0, 0, concat({kAnswer, {21, 22, 25}})},
        FaultCase{"NoReportAfterTheStage", FaultKind::kNoReport, 2, 0, 0, concat({kAnswer, {21, 22}})}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(ModemTest, TellsWhenItWillNextSendSoAQuietLineCanBeSkipped) {
  modem_sim::Modem modem{Config{}};
  // The largest Micros value stands for no change ahead.
  EXPECT_EQ(modem.next_change(0), ~modem_sim::Micros{0});  // waiting for the PC, it does nothing
  modem_sim::Micros now = 0;
  // The time is raised before each call, so `now` ends as the arrival time of the last byte, from
  // which the reply delay counts.
  for (uint8_t byte : kWake) modem.receive(byte, kChosenRate, now += 174);
  EXPECT_EQ(modem.next_change(now), now + Config{}.reply_delay);
  std::vector<modem_sim::Emission> sent;
  // One microsecond early nothing may be sent, and at the announced time exactly one byte, because
  // the modem then waits for the probe.
  modem.advance(now + Config{}.reply_delay - 1, sent);
  EXPECT_TRUE(sent.empty());
  modem.advance(now + Config{}.reply_delay, sent);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].byte, kReply);
}

// Runs the stage a second time on the same modem after the PC turned down country byte 1. Hearing
// nothing at all, not even a wake reply, shows that the modem has stopped for good.
TEST(ModemTest, RefusedIdentificationStopsTheModem) {
  Config config;
  config.fault = modem_sim::Fault{FaultKind::kWrongCountry, 1, 1, 0};
  ScriptedPc pc(config);
  pc.run_stage(1, kLoader);
  EXPECT_TRUE(pc.report().refused);
  const std::size_t from = pc.heard().size();
  pc.run_stage(1, kLoader);
  EXPECT_EQ(pc.heard_bytes(from), Bytes{});
}

TEST(ModemTest, XoffForEverIsNeverLifted) {
  Config config;
  config.fault = modem_sim::Fault{FaultKind::kXoffForever, 1, 0, 10};
  ScriptedPc pc(config);
  pc.run_stage(1, kLoader);
  pc.wait(30000000);
  // Reads heard() because heard_bytes() would not show the XOFF.
  EXPECT_EQ(pc.heard().back().byte, kXoff);
  EXPECT_EQ(pc.report().stages[0].bytes_while_xoff, 0u);
  // A final report of -1 means that the stage never got one.
  EXPECT_EQ(pc.report().stages[0].final_report, -1);  // no gap timeout while it holds the PC off
}

// --- Flow control.

struct FlowCase {
  const char* name;
  // How many more bytes the PC sends after it has heard an XOFF, before it pauses.
  int late_bytes;
  // When false, the PC keeps sending through an XOFF.
  bool obey;
  uint32_t bit_rate;
};

class FlowControlTest : public testing::TestWithParam<FlowCase> {};

TEST_P(FlowControlTest, HoldsThePcOffAndCountsWhatItSendsBeyondTheByteInFlight) {
  const FlowCase& c = GetParam();
  Config config;
  config.buffer_size = 64;
  // Slower than the slowest line in the cases: 9600 bit/s carries 960 bytes a second, so the
  // buffer of 64 fills at each rate tested.
  config.write_speed = 500;
  // The image has 94 data records and 1991 bytes in the stream. At 500 bytes a second they drain
  // in about 4 seconds, within the 6 allowed below.
  const Bytes image = small_image(0x1000, 1500);
  ScriptedPc pc(config, c.bit_rate);
  ASSERT_TRUE(pc.handshake(1));
  pc.stream(image, c.late_bytes, c.obey);
  pc.wait_for_report(6000000);
  const modem_sim::StageReport& stage = pc.report().stages[0];
  if (!c.obey) {
    EXPECT_GE(stage.xoff_sent, 1u);
    EXPECT_GT(stage.bytes_while_xoff, 0u);
    EXPECT_GT(stage.overruns, 0u);
    EXPECT_EQ(stage.final_report, 24);  // the lost bytes break a record
    return;
  }
  EXPECT_GT(stage.xoff_sent, 5u);
  // The modem must count exactly the bytes the PC sent late. The byte already in flight when the
  // XOFF left is not held against it, so an obeying PC comes out at zero.
  EXPECT_EQ(stage.bytes_while_xoff, pc.late_bytes_sent());
  // The last XOFF is left out of the bound because the image may end before the PC has sent its
  // late bytes for it.
  EXPECT_GE(pc.late_bytes_sent(), (stage.xoff_sent - 1) * c.late_bytes);
  EXPECT_EQ(stage.overruns, 0u);
  EXPECT_EQ(stage.final_report, 20);
  EXPECT_EQ(stage.bytes, image.size());
}

INSTANTIATE_TEST_SUITE_P(
    Pcs, FlowControlTest,
    testing::Values(FlowCase{"Obeying", 0, true, 57600}, FlowCase{"OneByteLate", 1, true, 57600},
                    FlowCase{"TwoBytesLate", 2, true, 57600}, FlowCase{"Ignoring", 0, false, 57600},
                    FlowCase{"ObeyingAt9600", 0, true, 9600}, FlowCase{"OneByteLateAt38400", 1, true, 38400},
                    FlowCase{"ObeyingAt115200", 0, true, 115200}, FlowCase{"OneByteLateAt115200", 1, true, 115200}),
    [](const testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST(ModemTest, InRealTimeBytesWithinTheGraceAreInTransitAlsoWhereTheLineTellsTheRates) {
  // A pseudo-terminal tells the rates, but its timing is the scheduler's: two bytes late at
  // 115200 bit/s take 174 us, far inside a grace of 100 ms.
  Config config;
  config.buffer_size = 64;
  config.write_speed = 500;
  // With this grace the two late bytes count as in transit. FlowControlTest leaves the grace at
  // its default and sees late bytes counted.
  config.xoff_grace = 100000;
  ScriptedPc pc(config, 115200);
  ASSERT_TRUE(pc.handshake(1));
  pc.stream(small_image(0x1000, 600), 2, true);
  pc.wait_for_report(6000000);
  // Makes sure that late bytes were really sent; without them the next check would prove nothing.
  EXPECT_GT(pc.late_bytes_sent(), 0u);
  EXPECT_EQ(pc.report().stages[0].bytes_while_xoff, 0u);
  EXPECT_EQ(pc.report().stages[0].final_report, 20);
}

TEST(ModemTest, AnXoffJustBeforeTheEndIsLiftedBeforeTheVerdict) {
  Config config;
  config.buffer_size = 32;
  config.xoff_margin = 8;  // XOFF at 24 bytes: the 24th of this 25-byte image, the 25th is in flight
  // At 100 bytes a second a byte leaves the buffer every 10 ms.
  config.write_speed = 100;
  const Bytes image = ImageBuilder().data(0, {1, 2, 3, 4, 5, 6}).start(0, 0).end().bytes();
  // The XOFF falls on the byte before the last only at this size: 11 bytes of data record, 9 of
  // start address and 5 of end record.
  ASSERT_EQ(image.size(), 25u);
  ScriptedPc pc(config);
  ASSERT_TRUE(pc.handshake(1));
  // Skips the handshake and the reports 21 and 22, which the PC has heard by now.
  const std::size_t from = pc.heard().size();
  pc.stream(image);
  pc.wait_for_report(6000000);
  // Copied from heard() because heard_bytes() leaves out the XOFF and XON that this test is about.
  std::vector<uint8_t> heard;
  for (std::size_t i = from; i < pc.heard().size(); ++i) heard.push_back(pc.heard()[i].byte);
  EXPECT_EQ(heard, (Bytes{kXoff, kXon, 20}));
}

// While it takes an image the modem's buffer drains all the time; it still says when that will show:
// the XON once the buffer has drained to a quarter, then the gap timeout once the PC has kept silent
// past the gap limit. Neither comes a microsecond before, and each at that very moment.
TEST(ModemTest, TellsWhenItsDrainingBufferWillShow) {
  Config config;
  config.buffer_size = 32;
  config.xoff_margin = 8;  // XOFF at 24 bytes
  config.write_speed = 100;
  const Bytes image = ImageBuilder().data(0, {1, 2, 3, 4, 5, 6}).start(0, 0).end().bytes();
  ScriptedPc pc(config);
  ASSERT_TRUE(pc.handshake(1));
  // The last byte is held back, so the image cannot complete and the gap timeout must come.
  pc.send(Bytes(image.begin(), image.begin() + 24));
  // The braces give 26 the type of kXon, as the elements of the list must share one type.
  for (const uint8_t expected : {kXon, uint8_t{26}}) {
    const std::size_t before = pc.heard().size();
    const Micros at = pc.modem_next_change();
    // Also keeps the unsigned subtraction below from wrapping.
    ASSERT_GT(at, pc.now());
    pc.wait(at - 1 - pc.now());
    EXPECT_EQ(pc.heard().size(), before) << int(expected);
    pc.wait(1);
    ASSERT_GT(pc.heard().size(), before) << int(expected);
    EXPECT_EQ(pc.heard().back().byte, expected);
    // The modem sends at the announced moment; the PC has heard the byte once its bits have
    // crossed the line, one byte time later.
    EXPECT_EQ(pc.heard().back().at, at + byte_time(kChosenRate));
  }
}

// --- The checks on the stream and the verdict.

struct StreamCase {
  const char* name;
  Bytes image;
  // Adjusts the configuration for the case; empty where the defaults will do.
  std::function<void(Config&)> setup;
  int final_report;
};

class StreamCheckTest : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamCheckTest, EndsWithItsReport) {
  const StreamCase& c = GetParam();
  Config config;
  // Calling an empty std::function would throw.
  if (c.setup) c.setup(config);
  ScriptedPc pc(config);
  pc.run_stage(1, c.image);
  ASSERT_EQ(pc.report().stages.size(), 1u);
  EXPECT_EQ(pc.report().stages[0].final_report, c.final_report);
  // The report in the modem's own record must also be the last byte that reached the PC.
  EXPECT_EQ(pc.heard_bytes().back(), c.final_report);
}

// Works on its own copy, so the shared images stay as they are. `at` must lie within the bytes.
Bytes with_byte(Bytes bytes, std::size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// Well formed and as long as kLoader, but for another paragraph, so only the comparison with the
// expected bytes or CRC can refuse it.
const Bytes kOtherLoader = small_image(0x1001, 40);
// A broken record ends the stage with 24 at once, which is why those images need no end record. A
// stream of good records that fails the verdict gets 25, and a second write to the same flash cell
// gets 28.
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamCheckTest,
    testing::Values(
        StreamCase{"WellFormed", kLoader, nullptr, 20},
        StreamCase{"BadChecksum", with_byte(kLoader, 8 + 20, 0x00), nullptr, 24},
        StreamCase{"UnknownRecordType", ImageBuilder().segment(0x1000).record(0x05, 0, {1}).bytes(), nullptr, 24},
        StreamCase{"EndOfFileWithData", ImageBuilder().segment(0x1000).record(0x01, 0, {1}).bytes(), nullptr, 24},
        StreamCase{"SegmentWithOffset", ImageBuilder().record(0x02, 4, {0x10, 0x00}).bytes(), nullptr, 24},
        StreamCase{"NoStartAddressBeforeTheEnd", ImageBuilder().segment(0x1000).pattern(0, 16).end().bytes(), nullptr,
                   25},
        StreamCase{"StartAddressNotLast", ImageBuilder().segment(0x1000).start(0x1000, 0).pattern(0, 16).end().bytes(),
                   nullptr, 25},
        StreamCase{"ExpectedImage", kLoader, [](Config& c) { c.loader.bytes = kLoader; }, 20},
        StreamCase{"OtherThanTheExpectedImage", kOtherLoader, [](Config& c) { c.loader.bytes = kLoader; }, 25},
        StreamCase{"ExpectedCrc", kLoader,
                   [](Config& c) { c.loader.crc = modem_sim::crc16(kLoader.data(), kLoader.size()); }, 20},
        StreamCase{"OtherThanTheExpectedCrc", kOtherLoader,
                   [](Config& c) { c.loader.crc = modem_sim::crc16(kLoader.data(), kLoader.size()); }, 25},
        StreamCase{"FlashCellWrittenTwice",
                   ImageBuilder().segment(0x1000).data(0, {0x0F}).data(0, {0xF0}).start(0, 0).end().bytes(), nullptr,
                   28}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(ModemTest, AGapInTheStreamEndsTheStageWithAnInterGapTimeout) {
  Config config;
  config.gap_limit = 300000;
  ScriptedPc pc(config);
  ASSERT_TRUE(pc.handshake(1));
  pc.stream(Bytes(kLoader.begin(), kLoader.begin() + 20));
  // Ten milliseconds short of the limit, so 22 must still be the last byte heard.
  pc.wait(290000);
  EXPECT_EQ(pc.heard_bytes().back(), 22);
  pc.stream(Bytes(kLoader.begin() + 20, kLoader.begin() + 30));
  // Twenty milliseconds past the limit, counted from the last of the second batch of bytes.
  pc.wait(320000);
  EXPECT_EQ(pc.heard_bytes().back(), 26);
  // The 20 bytes before the pause and the 10 after it both count.
  EXPECT_EQ(pc.report().stages[0].bytes, 30u);
}

// --- The handshake's rules.

TEST(ModemTest, TheWakeSequenceCountsOnlyAtOneRateAndTheProbeOnlyAt19200) {
  ScriptedPc pc(Config{});
  pc.send(Bytes(kWake.begin(), kWake.begin() + 5), 9600);
  // Sent at the PC's chosen rate, so the sequence is complete in its bytes but split between two
  // rates, and no reply may come.
  pc.send(Bytes(kWake.begin() + 5, kWake.end()));
  pc.wait(20000);
  EXPECT_EQ(pc.heard_bytes(), Bytes{});

  // The stray byte in front shows that the sequence is also found when it does not start the
  // input.
  pc.send(concat({{0x00}, kWake}));
  pc.wait(20000);
  EXPECT_EQ(pc.heard_bytes(), Bytes{kReply});
  // A probe at the wrong rate goes unanswered and is noted as a violation, but the modem keeps
  // waiting: the same probe at 19200 is answered below.
  pc.send({'Q'}, 9600);
  pc.wait(300000);
  EXPECT_EQ(pc.heard_bytes(), Bytes{kReply});
  pc.send({'Q'}, 19200);
  pc.wait(300000);
  EXPECT_EQ(pc.heard_bytes(), kAnswer);
  ASSERT_FALSE(pc.report().violations.empty());
  EXPECT_EQ(pc.report().violations[0], "probe at 9600 bit/s instead of 19200");
}

TEST(ModemTest, TheProbeIsAnsweredOnlyAfterThePcHasDrainedForTwoTicks) {
  ScriptedPc pc(Config{});
  pc.send(kWake);
  pc.wait(20000);
  pc.send({'Q'}, 19200);
  const Micros probe_sent = pc.now();
  pc.wait(300000);
  ASSERT_GE(pc.heard().size(), 2u);
  // Entry 0 is the wake reply and entry 1 the probe answer. Two ticks are 109850 microseconds,
  // which the default delay of 150 ms exceeds.
  EXPECT_GT(pc.heard()[1].at - probe_sent, 2 * 54925u);
}

TEST(ModemTest, StreamBytesAtAnotherRateAreLost) {
  ScriptedPc pc(Config{});
  ASSERT_TRUE(pc.handshake(1));
  // Changes the PC's rate after the modem has settled on the one used in the handshake.
  pc.set_bit_rate(38400);
  pc.stream(kLoader);
  pc.wait_for_report(2000000);
  EXPECT_EQ(pc.report().stages[0].rate_errors, kLoader.size());
  EXPECT_EQ(pc.report().stages[0].bytes, 0u);
  // With no usable byte arriving, the stage ends in the gap timeout, which comes within the 2
  // seconds waited above.
  EXPECT_EQ(pc.heard_bytes().back(), 26);
}

struct CommandCase {
  const char* name;
  Bytes command;
};

class StageCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(StageCommandTest, AnythingButTheLoaderCommandIsRefusedFirst) {
  ScriptedPc pc(Config{});
  // The handshake is played by hand because handshake() would go on to send the right command.
  pc.send(kWake);
  pc.wait(20000);
  pc.send({'Q'}, 19200);
  pc.wait(300000);
  pc.send(GetParam().command);
  pc.wait(2000000);
  // Nothing follows the identification, not even report 21.
  EXPECT_EQ(pc.heard_bytes(), kAnswer);
  // A refused command is still recorded as a stage, with accepted left false.
  ASSERT_EQ(pc.report().stages.size(), 1u);
  EXPECT_FALSE(pc.report().stages[0].accepted);
}

// The first case is the proper command of the second stage, sent too early. The others each change
// one byte of the loader command, which is 0x02, 'I' and kLoaderGuard.
INSTANTIATE_TEST_SUITE_P(Commands, StageCommandTest,
                         testing::Values(CommandCase{"ModemCodeFirst", {0x04, 'U', modem_sim::kModemGuard}},
                                         CommandCase{"WrongLetter", {0x02, 'U', modem_sim::kLoaderGuard}},
                                         CommandCase{"WrongGuard", {0x02, 'I', modem_sim::kModemGuard}},
                                         CommandCase{"WrongStageByte", {0x03, 'I', modem_sim::kLoaderGuard}}),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// --- The restarted modem.

std::string commands_heard(Config config, const std::string& typed) {
  ScriptedPc pc(config);
  pc.run_stage(1, kLoader);
  pc.run_stage(2, kModemCode);
  // The modem must have restarted before the typed lines arrive, or it would not hear them.
  pc.wait(1500000);
  const std::size_t from = pc.heard().size();
  pc.send(Bytes(typed.begin(), typed.end()));
  pc.wait(100000);
  const Bytes heard = pc.heard_bytes(from);
  // The expected lines are fixed, so callers must type these three commands; they are recorded
  // even when the modem is silent.
  EXPECT_EQ(pc.report().command_lines, (std::vector<std::string>{"AT&F", "ATZ", "AT&W"}));
  return std::string(heard.begin(), heard.end());
}

TEST(ModemTest, TheRestartedModemGivesTheConfiguredReplies) {
  Config config;
  config.replies = {"OK", "ERROR"};
  // There are three commands for two replies, so the last reply is given again for the third.
  EXPECT_EQ(commands_heard(config, "AT&F\rATZ\rAT&W\r"), "AT&F\r\r\nOK\r\nATZ\r\r\nERROR\r\nAT&W\r\r\nERROR\r\n");
}

TEST(ModemTest, TheSilentModemSaysNothingButHearsTheLines) {
  Config config;
  config.silent = true;
  EXPECT_EQ(commands_heard(config, "AT&F\rATZ\rAT&W\r"), "");
}

TEST(ModemTest, TheRestartedModemIsDeafUntilItHasRestarted) {
  ScriptedPc pc(Config{});
  pc.run_stage(1, kLoader);
  pc.run_stage(2, kModemCode);
  // There is no wait before the command here, so it arrives during the restart.
  const std::size_t from = pc.heard().size();
  pc.send({'A', 'T', '\r'});
  // Long enough for the restart to finish: the bytes sent meanwhile are dropped, not kept for
  // later.
  pc.wait(2000000);
  EXPECT_EQ(pc.heard_bytes(from), Bytes{});
  EXPECT_TRUE(pc.report().command_lines.empty());
}

}  // namespace
}  // namespace modem_sim_test
