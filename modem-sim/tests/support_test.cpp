// The modem's own CRC, its flash, the reading of expected images and the JSON report.
#include <gtest/gtest.h>

#include <string>

#include "modem-sim/engine/modem_crc16.h"
#include "modem-sim/engine/flash.h"
#include "modem-sim/engine/image_file.h"
#include "modem-sim/tests/image_builder.h"
#include "modem-sim/engine/report_json.h"

namespace modem_sim_test {
namespace {

// The nine digits are the usual check input for CRC parameters. Changing any one of their 72 bits
// must change the result, so no bit of the input is left out of the calculation.
TEST(Crc16Test, MatchesTheCheckValueAndSeesEveryBit) {
  const std::string digits = "123456789";
  const std::vector<uint8_t> bytes(digits.begin(), digits.end());
  EXPECT_EQ(modem_sim::crc16(bytes.data(), bytes.size()), 0x6F91);
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::vector<uint8_t> flipped = bytes;
    // Bit 10, for instance, is bit 2 of byte 1, so the mask is 0x04.
    flipped[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    EXPECT_NE(modem_sim::crc16(flipped.data(), flipped.size()), 0x6F91) << bit;
  }
}

// A write may clear bits but not set them, and a cell belongs to a run because it was written,
// even if the value was 0xFF.
TEST(FlashTest, CellsOnlyLoseBitsAndRunsSpanWhateverWasWritten) {
  modem_sim::Flash flash;
  // Across a 4 KiB boundary, a gap, the last cell, one beyond the part.
  for (uint32_t address : {0x0FFEu, 0x0FFFu, 0x1000u, 0x1001u, 0x5000u, 0x10FFFFu}) {
    // The cast stores the low byte of the address: 0x0FFE gets 0xFE, while 0x1000 and 0x5000 get
    // 0x00.
    EXPECT_TRUE(flash.write(address, static_cast<uint8_t>(address))) << address;
  }
  // The last cell is 0x10FFFF, so this is the first address outside the part.
  EXPECT_FALSE(flash.write(0x110000, 0x00));
  EXPECT_TRUE(flash.write(0x1001, 0x00));   // 0x01 -> 0x00 only clears
  EXPECT_FALSE(flash.write(0x1000, 0x01));  // 0x00 cannot become 0x01
  const std::vector<modem_sim::FlashExtent> runs = flash.extents();
  // Four neighbours form one run across the 4 KiB boundary, and the two lone cells form one each.
  // The refused writes must leave no trace here.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].address, 0x0FFEu);
  EXPECT_EQ(runs[0].bytes, (std::vector<uint8_t>{0xFE, 0xFF, 0x00, 0x00}));
  EXPECT_EQ(runs[1].address, 0x5000u);
  EXPECT_EQ(runs[1].bytes, std::vector<uint8_t>{0x00});
  EXPECT_EQ(runs[2].address, 0x10FFFFu);
  EXPECT_EQ(runs[2].bytes, std::vector<uint8_t>{0xFF});
}

// Colons, CRLF or LF line ends and blank lines disappear, and lower-case digits count. Length,
// address, type and checksum bytes stay: the first record's bytes sum to 0x14, hence its checksum
// 0xEC.
TEST(ImageFileTest, IntelHexTextBecomesTheRawRecords) {
  const modem_sim::ImageFile image =
      modem_sim::raw_records_from_hex_text(":020000021000EC\r\n:0300100001ab023F\n\n:00000001FF\n");
  ASSERT_TRUE(image.ok) << image.error;
  const std::vector<uint8_t> expected = {0x02, 0x00, 0x00, 0x02, 0x10, 0x00, 0xEC, 0x03, 0x00, 0x10,
                                         0x00, 0x01, 0xAB, 0x02, 0x3F, 0x00, 0x00, 0x00, 0x01, 0xFF};
  EXPECT_EQ(image.bytes, expected);
}

// In order: a record cut short, a character that is no hex digit, a missing colon, a wrong
// checksum (0xED for 0xEC), and a length of 3 with only one data byte, whose checksum is right so
// that only the length can fail it.
TEST(ImageFileTest, RejectsTextThatIsNoIntelHex) {
  for (const char* text :
       {":0200000210", ":02000002100G0C\n", "020000021000EC\n", ":020000021000ED\n", ":0300000210EB\n"}) {
    const modem_sim::ImageFile image = modem_sim::raw_records_from_hex_text(text);
    EXPECT_FALSE(image.ok) << text;
    EXPECT_FALSE(image.error.empty());
  }
}

// Figures come out in decimal: the command is stage byte 2, 'I' as 73 and 0xA5 as 165, and address
// 0x10010 is 65552. Two adjacent writes share one extent, and the quote in the command line must
// be escaped.
TEST(ReportJsonTest, CarriesTheStageFiguresFlashAndLines) {
  modem_sim::Report report;
  report.bit_rate = 57600;
  report.stages.emplace_back();
  modem_sim::StageReport& stage = report.stages.back();
  stage.stage = 1;
  stage.stage_byte = 2;
  stage.letter = 'I';
  stage.guard = 0xA5;
  stage.accepted = true;
  stage.records[0] = 3;
  stage.bytes_while_xoff = 4;
  stage.final_report = 20;
  stage.flash.write(0x10010, 0xAB);
  stage.flash.write(0x10011, 0x01);
  report.command_lines = {"AT\"&W"};
  report.violations = {"probe at 9600 bit/s instead of 19200"};

  const std::string json = modem_sim::report_json(report);
  for (const char* part :
       {"\"bit_rate\": 57600", "\"command\": [2, 73, 165]", "\"accepted\": true", "\"data\": 3",
        "\"bytes_while_xoff\": 4", "\"final_report\": 20", "{\"address\": 65552, \"data\": \"AB01\"}",
        "\"command_lines\": [\"AT\\\"&W\"]", "\"violations\": [\"probe at 9600 bit/s instead of 19200\"]"}) {
    // Searching for fragments leaves the order of the fields free.
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
}

}  // namespace
}  // namespace modem_sim_test
