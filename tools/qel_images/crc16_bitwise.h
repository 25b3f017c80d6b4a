// CRC-16/MCRF4XX the slow, obvious way, bit by bit: the reference for the value that the program
// checks its modem code against (the build writes it in) and for qel's own table-free update (the
// tests compare the two). modem-sim keeps a CRC of its own, as the independent peer it is.
#pragma once

#include <stdint.h>

#include <vector>

// One byte into the accumulator: the reflected CRC with 0x8408, one step per bit.
uint16_t crc16_bitwise_step(uint16_t accumulator, uint8_t byte);

// The whole CRC of the bytes, from 0xFFFF.
uint16_t crc16_mcrf4xx(const std::vector<uint8_t>& bytes);
