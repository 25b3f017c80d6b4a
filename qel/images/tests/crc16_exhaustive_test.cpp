// The table-free CRC-16 update against its bitwise definition, for every accumulator and byte.
#include <gtest/gtest.h>

#include <vector>

#include "qel/images/crc16.h"

namespace {

uint16_t crc_from(uint16_t accumulator, uint8_t byte) {
  crc_accumulator = accumulator;
  crc16_update(byte);
  return crc_accumulator;
}

// One step of the reflected CRC with 0x8408 per bit.
uint16_t bitwise_step(uint16_t accumulator, uint8_t byte) {
  accumulator ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    accumulator = (accumulator & 1) ? static_cast<uint16_t>((accumulator >> 1) ^ 0x8408) : accumulator >> 1;
  }
  return accumulator;
}

// Every accumulator with every byte, against the definition. Each byte also permutes the
// accumulators: two different states stay different through any bytes that follow, so a difference
// made anywhere in the image survives to its end.
TEST(Crc16ExhaustiveTest, EqualsTheBitwiseDefinitionAndPermutesTheStates) {
  for (int byte = 0; byte < 256; ++byte) {
    std::vector<bool> reached(65536, false);
    long differences = 0;
    long collisions = 0;
    for (uint32_t accumulator = 0; accumulator <= 0xFFFF; ++accumulator) {
      const uint16_t result = crc_from(static_cast<uint16_t>(accumulator), static_cast<uint8_t>(byte));
      if (result != bitwise_step(static_cast<uint16_t>(accumulator), static_cast<uint8_t>(byte))) ++differences;
      if (reached[result]) ++collisions;
      reached[result] = true;
    }
    ASSERT_EQ(differences, 0) << "byte " << byte;
    ASSERT_EQ(collisions, 0) << "byte " << byte;
  }
}

}  // namespace
