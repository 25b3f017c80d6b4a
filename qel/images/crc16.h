// CRC-16/MCRF4XX: polynomial 0x1021 reflected (0x8408), initial value 0xFFFF, no final XOR.
// The check value over "123456789" is 0x6F91.
#pragma once

#include <stdint.h>

// 0xFFFF at program load and never reset: the modem code is checked once per run.
extern uint16_t crc_accumulator;

// Folds one byte into crc_accumulator.
void crc16_update(uint8_t byte);
