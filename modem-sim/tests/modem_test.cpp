// The simulated modem against a scripted PC in virtual time: both stages, flow control, the
// checks on the stream and on bit rates, and the restarted modem's command interpreter.
#include <gtest/gtest.h>

#include "crc16.h"
#include "image_builder.h"
#include "modem_sim/protocol_constants.h"
#include "scripted_pc.h"

namespace modem_sim_test {
namespace {

using Bytes = std::vector<uint8_t>;
using modem_sim::Config;

const Bytes kAnswer = {0x06, 'Q', 0x00, 13, 0x00, 0x01};  // wake reply, probe answer, identification

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ModemTest, BothStagesSucceedAndTheRestartedModemAnswersCommands) {
  const Bytes loader = small_image(0x1000, 40);
  const Bytes modem_code = ImageBuilder().segment(0x2000).pattern(0, 300).segment(0x3000).pattern(0x10, 20)
                               .start(0x2000, 0x0100).end().bytes();
  Config config;
  config.loader.bytes = loader;
  config.modem_code.crc = modem_sim::crc16(modem_code.data(), modem_code.size());
  ScriptedPc pc(config);

  pc.run_stage(1, loader);
  pc.run_stage(2, modem_code);
  pc.wait(1500000);
  const std::size_t before_commands = pc.heard().size();
  pc.send({'A', 'T', '\r', 'A', 'T', '&', 'W', '\r', '\n'});
  pc.wait(100000);

  const Bytes heard = pc.heard_bytes();
  ASSERT_GE(heard.size(), 18u);
  EXPECT_EQ(Bytes(heard.begin(), heard.begin() + 18), concat({kAnswer, {21, 22, 20}, kAnswer, {21, 22, 20}}));
  const std::string echo_and_replies = "AT\r\r\nOK\r\nAT&W\r\r\nOK\r\n\n";
  EXPECT_EQ(pc.heard_bytes(before_commands), Bytes(echo_and_replies.begin(), echo_and_replies.end()));

  // The PC's rates are followed: the probe answer at 9600, everything else at the chosen rate.
  for (const Heard& heard : pc.heard()) {
    EXPECT_EQ(heard.bit_rate, heard.byte == 'Q' ? 9600u : kChosenRate) << int(heard.byte);
  }

  const modem_sim::Report& report = pc.report();
  EXPECT_EQ(report.bit_rate, kChosenRate);
  EXPECT_TRUE(report.violations.empty()) << report.violations.front();
  ASSERT_EQ(report.stages.size(), 2u);
  const modem_sim::StageReport& first = report.stages[0];
  EXPECT_TRUE(first.accepted);
  EXPECT_EQ(first.bytes, loader.size());
  EXPECT_EQ(first.records[0], 3u);
  EXPECT_EQ(first.final_report, 20);
  ASSERT_EQ(first.flash.extents().size(), 1u);
  EXPECT_EQ(first.flash.extents()[0].address, 0x10000u);
  EXPECT_EQ(first.flash.extents()[0].bytes.size(), 40u);
  EXPECT_EQ(first.flash.extents()[0].bytes[39], uint8_t(39 * 7 + 3));

  const modem_sim::StageReport& second = report.stages[1];
  EXPECT_EQ(second.stage_byte, 4);
  EXPECT_EQ(second.letter, 'U');
  EXPECT_EQ(second.guard, modem_sim::kModemGuard);
  EXPECT_EQ(second.records[0], 21u);
  EXPECT_EQ(second.records[1], 1u);
  EXPECT_EQ(second.records[2], 2u);
  EXPECT_EQ(second.records[3], 1u);
  const std::vector<modem_sim::FlashExtent> flash = second.flash.extents();
  ASSERT_EQ(flash.size(), 2u);
  EXPECT_EQ(flash[0].address, 0x20000u);
  EXPECT_EQ(flash[0].bytes.size(), 300u);
  EXPECT_EQ(flash[1].address, 0x30010u);
  EXPECT_EQ(report.command_lines, (std::vector<std::string>{"AT", "AT&W"}));
}

}  // namespace
}  // namespace modem_sim_test
