#include "qel/images/crc16.h"

uint16_t crc_accumulator = 0xFFFF;

// The bitwise reflected CRC with 0x8408, done for a whole byte at once without a table.
void crc16_update(uint8_t byte) {
  uint8_t t = static_cast<uint8_t>(byte ^ crc_accumulator);
  t = static_cast<uint8_t>(t ^ (t << 4));
  crc_accumulator = static_cast<uint16_t>((crc_accumulator >> 8) ^ (t << 8) ^ (t << 3) ^ (t >> 4));
}
