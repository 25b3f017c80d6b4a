#include "modem-sim/engine/modem_crc16.h"

namespace modem_sim {

uint16_t crc16_update(uint16_t crc, uint8_t byte) {
  crc ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

uint16_t crc16(const uint8_t* bytes, std::size_t count) {
  uint16_t crc = kCrc16Initial;
  for (std::size_t i = 0; i < count; ++i) crc = crc16_update(crc, bytes[i]);
  return crc;
}

}  // namespace modem_sim
