// The adapter onto the emulated PC's line hands the modem's bytes on with their rates.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "modem-sim/pc/modem_line_peer.h"
#include "modem_sim/protocol_constants.h"

namespace modem_sim_test {
namespace {

class RecordingOutput : public pc::LineOutput {
 public:
  void send(uint8_t byte, uint32_t bit_rate) override { sent.emplace_back(byte, bit_rate); }
  std::vector<std::pair<uint8_t, uint32_t>> sent;
};

TEST(ModemLinePeerTest, AnswersTheWakeSequenceAtItsRateInVirtualTime) {
  modem_sim::ModemLinePeer peer{modem_sim::Config{}};
  RecordingOutput out;
  pc::Micros now = 0;
  for (uint8_t byte : modem_sim::kWakeSequence) {
    now += 1042;
    peer.receive(byte, 9600, now);
    peer.advance(now, out);
  }
  EXPECT_TRUE(out.sent.empty());  // the answer takes the modem a moment
  peer.advance(now + 5000, out);
  ASSERT_EQ(out.sent.size(), 1u);
  EXPECT_EQ(out.sent[0].first, modem_sim::kWakeReplies[0]);
  EXPECT_EQ(out.sent[0].second, 9600u);
  EXPECT_EQ(peer.report().bit_rate, 9600u);
}

}  // namespace
}  // namespace modem_sim_test
