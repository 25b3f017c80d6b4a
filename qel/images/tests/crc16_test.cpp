// The CRC-16 update and the check of the embedded modem code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/qel_images/crc16_bitwise.h"
#include "tools/qel_images/intel_hex.h"
#include "qel/images/crc16.h"
#include "qel/images/tests/crc16_steps.h"
#include "qel/images/images.h"
#include "qel/images/modem_code_storage.h"
#include "qel/images/validate_modem_code.h"
#include "qel/platform/memory.h"

namespace {

// The embedded modem code, with one bit flipped when a test damages it.
long damaged_address = -1;
uint8_t damage_mask = 0;

}  // namespace

uint8_t far_byte(uint16_t segment, uint16_t offset) {
  const long address = static_cast<long>(segment) * 16 + offset;
  return static_cast<uint8_t>(modem_code_image[address] ^ (address == damaged_address ? damage_mask : 0));
}

namespace {

// The modem code as the build input describes it, converted from the HEX file on its own.
std::vector<uint8_t> modem_code_from_hex() {
  std::ifstream file(QEL_MODEM_HEX_FILE, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::vector<uint8_t> raw;
  EXPECT_EQ(convert_intel_hex(text.str(), QEL_MODEM_HEX_FILE, raw), "");
  return raw;
}

uint16_t validate_from_start() {
  crc_accumulator = 0xFFFF;
  return validate_modem_code();
}

class Crc16Test : public ::testing::Test {
 protected:
  void SetUp() override {
    crc_accumulator = 0xFFFF;
    damaged_address = -1;
  }
};

TEST_F(Crc16Test, CheckValueOfTheDigits) {
  for (char digit : std::string("123456789")) crc16_update(static_cast<uint8_t>(digit));
  EXPECT_EQ(crc_accumulator, 0x6F91);
}

TEST_F(Crc16Test, AccumulatorIsNeverReset) {
  crc16_update('1');
  const uint16_t after_one = crc_accumulator;
  crc16_update('2');
  EXPECT_NE(crc_accumulator, after_one);
  EXPECT_EQ(crc_accumulator, crc16_bitwise_step(crc16_bitwise_step(0xFFFF, '1'), '2'));
}

TEST_F(Crc16Test, EmbeddedImageIsTheBuildInputAndMatchesTheExpectedCrc) {
  const std::vector<uint8_t> raw = modem_code_from_hex();
  ASSERT_EQ(raw.size(), modem_code_length);
  std::vector<uint8_t> streamed;
  for (uint16_t chunk = 0; chunk < chunk_count; ++chunk) {
    for (uint16_t offset = 0; offset < chunk_table.lengths[chunk]; ++offset) {
      streamed.push_back(far_byte(chunk_table.segments[chunk], offset));
    }
  }
  EXPECT_EQ(streamed, raw);
  EXPECT_EQ(crc16_mcrf4xx(raw), EXPECTED_IMAGE_CRC);
  EXPECT_EQ(validate_from_start(), EXPECTED_IMAGE_CRC);
}

// Every byte permutes the accumulators (see the exhaustive test), so two states that differ stay
// different to the end: a flip is caught as soon as the byte it is in gives another state.
TEST_F(Crc16Test, EverySingleBitFlipOfTheModemCodeChangesTheResult) {
  uint16_t state = 0xFFFF;
  long flips = 0;
  for (uint16_t chunk = 0; chunk < chunk_count; ++chunk) {
    for (uint16_t offset = 0; offset < chunk_table.lengths[chunk]; ++offset) {
      const uint8_t byte = far_byte(chunk_table.segments[chunk], offset);
      const uint16_t next = crc_from(state, byte);
      for (int bit = 0; bit < 8; ++bit) {
        ASSERT_NE(crc_from(state, static_cast<uint8_t>(byte ^ (1 << bit))), next)
            << "chunk " << chunk << " offset " << offset << " bit " << bit;
        ++flips;
      }
      state = next;
    }
  }
  EXPECT_EQ(flips, static_cast<long>(modem_code_length) * 8);
}

// Flips at the ends of every chunk, read through the validation itself: no byte is skipped.
TEST_F(Crc16Test, ValidationSeesFlipsAtEveryChunkBoundary) {
  for (uint16_t chunk = 0; chunk < chunk_count; ++chunk) {
    const long start = chunk_table.segments[chunk] * 16L;
    for (long address : {start, start + chunk_table.lengths[chunk] - 1}) {
      for (uint8_t mask : {0x01, 0x80}) {
        damaged_address = address;
        damage_mask = mask;
        EXPECT_NE(validate_from_start(), EXPECTED_IMAGE_CRC) << "chunk " << chunk << " address " << address;
      }
    }
  }
  damaged_address = -1;
  EXPECT_EQ(validate_from_start(), EXPECTED_IMAGE_CRC);
}

}  // namespace
