// The synthetic firmware has the structure of the shipped images, record by record.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

TEST(SyntheticFirmwareTest, IsTheSameOnEveryRunAndNotTheLoaderTwice) {
  EXPECT_EQ(synthetic_modem_code_hex(), synthetic_modem_code_hex());
  EXPECT_EQ(synthetic_loader_hex(), synthetic_loader_hex());
  // The data of the two images differ from their first data record on.
  EXPECT_NE(synthetic_loader_hex().substr(16, 40), synthetic_modem_code_hex().substr(16, 40));
}

}  // namespace
