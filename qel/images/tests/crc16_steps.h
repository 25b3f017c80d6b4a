// One byte through the table-free update, and the same byte through the bitwise definition.
#pragma once

#include <stdint.h>

#include "qel/images/crc16.h"

inline uint16_t crc_from(uint16_t accumulator, uint8_t byte) {
  crc_accumulator = accumulator;
  crc16_update(byte);
  return crc_accumulator;
}

// The reflected CRC with 0x8408, one step per bit.
inline uint16_t bitwise_step(uint16_t accumulator, uint8_t byte) {
  accumulator ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    accumulator = (accumulator & 1) ? static_cast<uint16_t>((accumulator >> 1) ^ 0x8408) : accumulator >> 1;
  }
  return accumulator;
}
