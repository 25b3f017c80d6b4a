// The Intel HEX checks: every malformed record is refused with its file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/qel_images/intel_hex.h"

namespace {

const std::string segment = ":020000021000EC\n";
const std::string data = ":0400100001020304E2\n";
const std::string end = ":00000001FF\n";

TEST(IntelHexTest, ConvertsRecordsToTheirRawBytes) {
  std::vector<uint8_t> raw;
  EXPECT_EQ(convert_intel_hex(segment + data + ":0400000300100020C9\r\n" + end, "f.hex", raw), "");
  EXPECT_EQ(raw, (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x02, 0x10, 0x00, 0xEC,              //
                                       0x04, 0x00, 0x10, 0x00, 0x01, 0x02, 0x03, 0x04, 0xE2,  //
                                       0x04, 0x00, 0x00, 0x03, 0x00, 0x10, 0x00, 0x20, 0xC9,  //
                                       0x00, 0x00, 0x00, 0x01, 0xFF}));
}

TEST(IntelHexTest, WritesLinesWithTheirChecksum) {
  EXPECT_EQ(intel_hex_line(RECORD_DATA, 0x0010, {1, 2, 3, 4}) + "\n", data);
  EXPECT_EQ(intel_hex_line(RECORD_EXTENDED_SEGMENT_ADDRESS, 0, {0x10, 0x00}) + "\n", segment);
  EXPECT_EQ(intel_hex_line(RECORD_END_OF_FILE, 0, {}) + "\n", end);
}

TEST(IntelHexTest, AcceptsLowerCaseDigitsAndBlankLinesAfterTheEnd) {
  std::vector<uint8_t> raw;
  EXPECT_EQ(convert_intel_hex(":0400100001020304e2\n" + end + "\n\r\n", "f.hex", raw), "");
  EXPECT_EQ(raw.size(), 14u);
}

struct FaultCase {
  std::string text;
  std::string message;
};

const FaultCase fault_cases[] = {
    {"0400100001020304E2\n" + end, "f.hex:1: record does not begin with ':'"},
    {segment + "\n" + end, "f.hex:2: record does not begin with ':'"},
    {segment + ":04001000010203G4E2\n" + end, "f.hex:2: 'G' is not a hexadecimal digit"},
    {segment + ":0400100001020304E2 \n" + end, "f.hex:2: ' ' is not a hexadecimal digit"},
    {segment + ":0400100001020304E\n" + end, "f.hex:2: odd number of hexadecimal digits"},
    {":000001\n", "f.hex:1: record too short"},
    {segment + ":0500100001020304E1\n" + end, "f.hex:2: length byte says 5 data bytes, the record has 4"},
    {segment + ":0300100001020304E3\n" + end, "f.hex:2: length byte says 3 data bytes, the record has 4"},
    {segment + data + ":0400100001020305E2\n" + end, "f.hex:3: checksum E2, expected E1"},
    {":020000040000FA\n" + end, "f.hex:1: record type 04 is not one the boot monitor reads (00 to 03)"},
    {":0400000500000000F7\n" + end, "f.hex:1: record type 05 is not one the boot monitor reads (00 to 03)"},
    {":0100000200FD\n" + end, "f.hex:1: extended segment address record needs 2 data bytes at offset 0"},
    {":020010021000DC\n" + end, "f.hex:1: extended segment address record needs 2 data bytes at offset 0"},
    {":020000030010EB\n" + end, "f.hex:1: start segment address record needs 4 data bytes"},
    {":0100000100FE\n", "f.hex:1: end-of-file record with data"},
    {segment + data, "f.hex:2: no end-of-file record"},
    {"", "f.hex:0: no end-of-file record"},
    {segment + end + data, "f.hex:3: text after the end-of-file record"},
};

class IntelHexFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(IntelHexFaultTest, RefusesWithFileAndLine) {
  std::vector<uint8_t> raw;
  EXPECT_EQ(convert_intel_hex(GetParam().text, "f.hex", raw), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Records, IntelHexFaultTest, ::testing::ValuesIn(fault_cases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

}  // namespace
