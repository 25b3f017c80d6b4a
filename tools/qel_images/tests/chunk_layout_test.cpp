// The chunk table and the progress step generated from the modem code's length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/qel_images/chunk_layout.h"

namespace {

TEST(ChunkLayoutTest, ShippedSizeGivesTheShippedTable) {
  const ChunkLayout layout = layout_chunks(322851);
  EXPECT_EQ(layout.lengths, (std::vector<uint16_t>{0xEA2E, 0xEA65, 0xEA65, 0xEA65, 0xEA65, 0x5961}));
  // Each chunk starts on the first paragraph after the one before.
  EXPECT_EQ(layout.segments, (std::vector<uint16_t>{0x0000, 0x0EA3, 0x1D4A, 0x2BF1, 0x3A98, 0x493F}));
  EXPECT_EQ(layout.storage_length, 0x493F * 16u + 0x5961);
}

struct LayoutCase {
  uint32_t length;
  std::vector<uint16_t> lengths;
};

class ChunkLayoutCaseTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChunkLayoutCaseTest, CoversTheImageInOrder) {
  const ChunkLayout layout = layout_chunks(GetParam().length);
  EXPECT_EQ(layout.lengths, GetParam().lengths);
  uint32_t next_free = 0;
  for (size_t i = 0; i < layout.segments.size(); ++i) {
    EXPECT_GE(layout.segments[i] * 16u, next_free);
    EXPECT_LT(layout.segments[i] * 16u, next_free + 16);
    next_free = layout.segments[i] * 16u + layout.lengths[i];
  }
  EXPECT_EQ(layout.storage_length, next_free);
}

const LayoutCase layout_cases[] = {
    {1, {1}},
    {59950, {59950}},
    {59951, {59950, 1}},
    {59950 + 60005, {59950, 60005}},
    {59950 + 60005 + 17, {59950, 60005, 17}},
    {400000, {59950, 60005, 60005, 60005, 60005, 60005, 40025}},
};

INSTANTIATE_TEST_SUITE_P(Lengths, ChunkLayoutCaseTest, ::testing::ValuesIn(layout_cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::to_string(info.param.length);
                         });

TEST(ProgressStepTest, ShippedSizeGives6456) {
  uint16_t step = 0;
  EXPECT_EQ(choose_progress_step(322851, step), "");
  EXPECT_EQ(step, 6456);
}

// Whatever the size, exactly 50 blocks: the 50th within the image, a 51st beyond it.
TEST(ProgressStepTest, EverySizeThatAllowsItGetsExactlyFiftyBlocks) {
  int refused = 0;
  for (uint32_t length = 1; length <= 400000; length += (length < 10000 ? 1 : 997)) {
    uint16_t step = 0;
    if (!choose_progress_step(length, step).empty()) {
      ++refused;
      // Refused only when no whole number of bytes fits: 50 blocks need L/51 < step <= L/50.
      EXPECT_EQ(length / 50, length / 51) << length;
      continue;
    }
    EXPECT_EQ(length / step, 50u) << length;
  }
  EXPECT_GT(refused, 0);
}

TEST(ProgressStepTest, TooSmallAnImageIsRefused) {
  uint16_t step = 0;
  EXPECT_EQ(choose_progress_step(49, step), "no progress step gives exactly 50 blocks for 49 bytes of modem code");
}

}  // namespace
