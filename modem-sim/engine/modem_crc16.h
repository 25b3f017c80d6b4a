// CRC-16/MCRF4XX, the check the modem computes over every stage it receives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace modem_sim {

constexpr uint16_t kCrc16Initial = 0xFFFF;

// Folds one byte into crc: reflected polynomial 0x8408, no final XOR.
uint16_t crc16_update(uint16_t crc, uint8_t byte);

uint16_t crc16(const uint8_t* bytes, std::size_t count);

}  // namespace modem_sim
