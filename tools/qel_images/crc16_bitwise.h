// CRC-16/MCRF4XX the slow, obvious way, bit by bit: the build's own reference for the value that the
// program checks its modem code against.
#pragma once

#include <stdint.h>

#include <vector>

uint16_t crc16_mcrf4xx(const std::vector<uint8_t>& bytes);
