// The table-free CRC-16 update against its bitwise definition, for every accumulator and byte.
#include <gtest/gtest.h>

#include <vector>

#include "qel/images/crc16.h"
#include "qel/images/tests/crc16_steps.h"

namespace {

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
      if (result != crc16_bitwise_step(static_cast<uint16_t>(accumulator), static_cast<uint8_t>(byte))) ++differences;
      if (reached[result]) ++collisions;
      reached[result] = true;
    }
    ASSERT_EQ(differences, 0) << "byte " << byte;
    ASSERT_EQ(collisions, 0) << "byte " << byte;
  }
}

}  // namespace
