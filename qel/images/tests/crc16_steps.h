// One byte through the table-free update, from any accumulator; crc16_bitwise_step is the same byte
// through the bitwise definition.
#pragma once

#include <stdint.h>

#include "tools/qel_images/crc16_bitwise.h"
#include "qel/images/crc16.h"

inline uint16_t crc_from(uint16_t accumulator, uint8_t byte) {
  crc_accumulator = accumulator;
  crc16_update(byte);
  return crc_accumulator;
}
