// The image streamers: progress blocks, reports from the modem, stalls and flow control.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "qel/control/boot_handshake.h"
#include "qel/control/download_steps.h"
#include "qel/control/image_streaming.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "tests/support/download_bench.h"
#include "qel/images/images.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/serial_port.h"

namespace {

// tx_head at every progress block, seen from inside the console call.
std::vector<uint16_t> head_at_block;

using modem_sim::FaultKind;

const uint32_t block_count = 50;

// The machine with the first stage done and the second handshake accepted: the modem waits for the
// modem code.
class ModemCodeStream : public ::testing::Test {
 protected:
  explicit ModemCodeStream(modem_sim::Config config = modem_expecting_images()) : bench_(config) {
    doubles::reset();
    head_at_block.clear();
    doubles::on_direct_char = [] { head_at_block.push_back(static_cast<uint16_t>(tx_head)); };
    serial_open();
  }

  void reach_modem_code_stage() {
    ASSERT_TRUE(look_for_modem(2, 1));
    ASSERT_TRUE(transmit_loader());
    ASSERT_TRUE(wait_for_reset());
    ASSERT_TRUE(look_for_modem(4, 2));
    xon_xoff = true;
    head_at_start_ = tx_head;
  }

  // Modem code bytes queued so far, given that fewer than a ring's worth have been queued since `head`.
  static uint16_t queued_since(uint16_t head, uint16_t now) {
    return static_cast<uint16_t>((now - head) & (TX_RING_SIZE - 1));
  }

  // Lets the transmitter finish and the modem answer.
  void settle() { bench_.pc().idle_until(bench_.now() + 2000000); }

  Bench bench_;
  uint16_t head_at_start_ = 0;
};

TEST_F(ModemCodeStream, WritesFiftyBlocksEachJustBeforeItsByteIsQueued) {
  reach_modem_code_stage();
  EXPECT_EQ(stream_modem_code(), 0);
  ASSERT_EQ(head_at_block.size(), block_count);
  for (uint32_t k = 1; k <= block_count; ++k) {
    const uint32_t queued_before = k * modem_code_progress_step - 1;
    EXPECT_EQ(queued_since(head_at_start_, head_at_block[k - 1]), queued_before % TX_RING_SIZE) << "block " << k;
  }
  EXPECT_EQ(doubles::standard_output.find(std::string(block_count, '\xDB')) != std::string::npos, true);
  settle();
  ASSERT_EQ(bench_.report().stages.size(), 2u);
  EXPECT_EQ(bench_.report().stages[1].final_report, STATUS_DOWNLOAD_OK);
  EXPECT_TRUE(bench_.report().violations.empty()) << bench_.report().violations.front();
}

TEST_F(ModemCodeStream, QuietStreamWritesNoBlockAndSendsTheSameBytes) {
  reach_modem_code_stage();
  settings.verbose = false;
  EXPECT_EQ(stream_modem_code(), 0);
  EXPECT_TRUE(head_at_block.empty());
  EXPECT_TRUE(doubles::standard_output.find('\xDB') == std::string::npos);
  settle();
  EXPECT_EQ(bench_.report().stages[1].final_report, STATUS_DOWNLOAD_OK);
}

struct StreamReportCase {
  const char* name;
  int stage;
  uint8_t byte;
  int16_t result;
};

// Cases show by name in test listings.
void PrintTo(const StreamReportCase& c, std::ostream* out) { *out << c.name; }

class StreamReportTest : public ::testing::TestWithParam<StreamReportCase> {};

// The modem sends the byte after 3000 bytes of the stage; the streamer stops within a few byte times
// of seeing it and queues nothing more.
TEST_P(StreamReportTest, StopsWithTheReport) {
  const StreamReportCase& c = GetParam();
  const uint32_t after = 3000;
  modem_sim::Config config = modem_expecting_images();
  config.fault = {FaultKind::kStreamByte, c.stage, c.byte, after};
  Bench bench(config);
  doubles::reset();
  serial_open();
  ASSERT_TRUE(look_for_modem(2, 1));
  xon_xoff = true;
  uint16_t head = tx_head;
  if (c.stage == 1) {
    EXPECT_EQ(stream_loader(), c.result);
  } else {
    ASSERT_TRUE(transmit_loader());
    ASSERT_TRUE(wait_for_reset());
    ASSERT_TRUE(look_for_modem(4, 2));
    head = tx_head;
    EXPECT_EQ(stream_modem_code(), c.result);
  }
  const uint16_t queued = static_cast<uint16_t>((tx_head - head) & (TX_RING_SIZE - 1));
  EXPECT_GE(queued, after);
  EXPECT_LE(queued, after + 24);
  const uint16_t head_at_return = tx_head;
  bench.pc().idle_until(bench.now() + 1000000);
  EXPECT_EQ(tx_head, head_at_return);
  EXPECT_EQ(tx_tail, tx_head);
}

INSTANTIATE_TEST_SUITE_P(ImageStreaming, StreamReportTest,
                         ::testing::Values(StreamReportCase{"loader_bad_line_checksum", 1, 24, 24},
                                           StreamReportCase{"loader_zero", 1, 0, STATUS_UNEXPECTED_REPORT},
                                           StreamReportCase{"modem_code_bad_crc", 2, 25, 25},
                                           StreamReportCase{"modem_code_bad_voltage", 2, 29, 29},
                                           StreamReportCase{"modem_code_success_byte", 2, 20, STATUS_UNEXPECTED_REPORT},
                                           StreamReportCase{"modem_code_30", 2, 30, STATUS_UNEXPECTED_REPORT},
                                           StreamReportCase{"modem_code_top_bit", 2, 0x98, STATUS_UNEXPECTED_REPORT}),
                         [](const ::testing::TestParamInfo<StreamReportCase>& info) { return info.param.name; });

// The stall limit counts from the moment the ring is found busy; the XOFF arrives a byte or two after
// the modem sent it.
TEST(ImageStreaming, XoffHeldForEverStallsAfter180Ticks) {
  const uint32_t after = 2000;
  modem_sim::Config config = modem_expecting_images();
  config.fault = {FaultKind::kXoffForever, 1, 0, after};
  Bench bench(config);
  doubles::reset();
  serial_open();
  ASSERT_TRUE(look_for_modem(2, 1));
  xon_xoff = true;
  EXPECT_EQ(stream_loader(), STATUS_NOT_RESPONDING);
  const pc::Micros xoff_sent = bench.modem().arrivals().at(sizeof wake_sequence + 4 + after - 1);
  const double ticks = in_ticks(bench.now() - xoff_sent);
  EXPECT_GE(ticks, 179.0);
  EXPECT_LE(ticks, 180.5);
}

TEST(ImageStreaming, FlowControlKeepsToTheByteInFlight) {
  Bench bench;
  doubles::reset();
  serial_open();
  ASSERT_TRUE(look_for_modem(2, 1));
  ASSERT_TRUE(transmit_loader());
  ASSERT_TRUE(wait_for_reset());
  ASSERT_TRUE(look_for_modem(4, 2));
  ASSERT_TRUE(transmit_modem_code());
  for (const modem_sim::StageReport& stage : bench.report().stages) {
    EXPECT_GT(stage.xoff_sent, 0u) << "stage " << stage.stage;
    EXPECT_EQ(stage.bytes_while_xoff, 0u) << "stage " << stage.stage;
    EXPECT_EQ(stage.overruns, 0u) << "stage " << stage.stage;
  }
}

}  // namespace
