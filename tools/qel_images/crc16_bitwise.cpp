#include "tools/qel_images/crc16_bitwise.h"

uint16_t crc16_bitwise_step(uint16_t accumulator, uint8_t byte) {
  accumulator ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    accumulator = (accumulator & 1) ? static_cast<uint16_t>((accumulator >> 1) ^ 0x8408) : accumulator >> 1;
  }
  return accumulator;
}

uint16_t crc16_mcrf4xx(const std::vector<uint8_t>& bytes) {
  uint16_t crc = 0xFFFF;
  for (uint8_t byte : bytes) crc = crc16_bitwise_step(crc, byte);
  return crc;
}
