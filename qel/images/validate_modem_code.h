// The start-up integrity check of the embedded modem code.
#pragma once

#include <stdint.h>

// Folds every byte of every chunk into crc_accumulator, chunks in table order, and returns the
// result; the caller compares it with EXPECTED_IMAGE_CRC.
uint16_t validate_modem_code();
