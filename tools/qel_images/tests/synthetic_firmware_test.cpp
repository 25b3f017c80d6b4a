// The synthetic firmware has the structure of the shipped images, record by record.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/qel_images/chunk_layout.h"
#include "tools/qel_images/intel_hex.h"
#include "tools/qel_images/synthetic_firmware.h"

namespace {

struct Structure {
  size_t raw_bytes = 0;
  size_t records = 0;
  std::map<uint8_t, size_t> by_type;
  size_t full_data_records = 0;
  std::vector<uint8_t> types_in_order;
};

Structure structure_of(const std::string& hex) {
  std::vector<uint8_t> raw;
  EXPECT_EQ(convert_intel_hex(hex, "synthetic.hex", raw), "");
  Structure found;
  found.raw_bytes = raw.size();
  for (size_t at = 0; at < raw.size(); at += raw[at] + 5u) {
    ++found.records;
    ++found.by_type[raw[at + 3]];
    if (raw[at + 3] == RECORD_DATA && raw[at] == 16) ++found.full_data_records;
    found.types_in_order.push_back(raw[at + 3]);
  }
  return found;
}

void expect_framed(const Structure& found) {
  ASSERT_GE(found.types_in_order.size(), 3u);
  EXPECT_EQ(found.types_in_order.front(), RECORD_EXTENDED_SEGMENT_ADDRESS);
  EXPECT_EQ(found.types_in_order[found.types_in_order.size() - 2], RECORD_START_SEGMENT_ADDRESS);
  EXPECT_EQ(found.types_in_order.back(), RECORD_END_OF_FILE);
}

TEST(SyntheticFirmwareTest, LoaderHasTheShippedStructure) {
  Structure found = structure_of(synthetic_loader_hex());
  EXPECT_EQ(found.raw_bytes, 6187u);
  EXPECT_EQ(found.records, 299u);
  EXPECT_EQ(found.by_type[RECORD_DATA], 293u);
  EXPECT_EQ(found.full_data_records, 292u);
  EXPECT_EQ(found.by_type[RECORD_EXTENDED_SEGMENT_ADDRESS], 4u);
  EXPECT_EQ(found.by_type[RECORD_START_SEGMENT_ADDRESS], 1u);
  EXPECT_EQ(found.by_type[RECORD_END_OF_FILE], 1u);
  expect_framed(found);
}

TEST(SyntheticFirmwareTest, ModemCodeHasTheShippedStructure) {
  Structure found = structure_of(synthetic_modem_code_hex());
  EXPECT_EQ(found.raw_bytes, 322851u);
  EXPECT_EQ(found.records, 15391u);
  EXPECT_EQ(found.by_type[RECORD_DATA], 15372u);
  EXPECT_EQ(found.full_data_records, 15360u);
  EXPECT_EQ(found.by_type[RECORD_EXTENDED_SEGMENT_ADDRESS], 17u);
  EXPECT_EQ(found.by_type[RECORD_START_SEGMENT_ADDRESS], 1u);
  EXPECT_EQ(found.by_type[RECORD_END_OF_FILE], 1u);
  expect_framed(found);
}

// Record by record: 7 bytes a segment record, 21 a full data record, 5 more than its data a short
// one, 9 the start record and 5 the end; the bar then takes 6 bytes a block (50 x 6 = 300).
TEST(SyntheticFirmwareTest, SmallPairHasTheRecordKindsAndFillsTheBar) {
  const Structure loader = structure_of(small_synthetic_loader_hex());
  EXPECT_EQ(loader.raw_bytes, 7u + 3 * 21 + 13 + 9 + 5);
  EXPECT_EQ(loader.by_type.at(RECORD_DATA), 4u);
  expect_framed(loader);
  const Structure modem = structure_of(small_synthetic_modem_code_hex());
  EXPECT_EQ(modem.raw_bytes, 2u * 7 + 12 * 21 + 20 + 9 + 5);
  EXPECT_EQ(modem.by_type.at(RECORD_EXTENDED_SEGMENT_ADDRESS), 2u);
  EXPECT_EQ(modem.full_data_records, 12u);
  expect_framed(modem);
  uint16_t step = 0;
  EXPECT_EQ(choose_progress_step(static_cast<uint32_t>(modem.raw_bytes), step), "");
  EXPECT_EQ(step, 6u);
}

TEST(SyntheticFirmwareTest, IsTheSameOnEveryRunAndNotTheLoaderTwice) {
  EXPECT_EQ(synthetic_modem_code_hex(), synthetic_modem_code_hex());
  EXPECT_EQ(synthetic_loader_hex(), synthetic_loader_hex());
  // The data of the two images differ from their first data record on.
  EXPECT_NE(synthetic_loader_hex().substr(16, 40), synthetic_modem_code_hex().substr(16, 40));
}

}  // namespace
