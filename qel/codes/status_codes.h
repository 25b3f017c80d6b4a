// The status codes: the run's one outcome channel, and the process's exit status (0 after a
// successful download, otherwise the code). The control code, the platforms and the tests all take
// them from here; plain constants, so that the MS-DOS build takes them as they are.
#pragma once

#include <stdint.h>

const int16_t STATUS_ABORTED = 1;
const int16_t STATUS_CONTINUE = 2;
const int16_t STATUS_DONE = 3;
const int16_t STATUS_BAD_OPTION = 4;
const int16_t STATUS_NON_HEX = 5;
const int16_t STATUS_SYNTAX_A = 6;
const int16_t STATUS_BAD_BIT_RATE = 7;
const int16_t STATUS_SYNTAX_B = 8;
const int16_t STATUS_BAD_COM_PORT = 9;
const int16_t STATUS_SYNTAX_C = 10;
const int16_t STATUS_BAD_IRQ = 11;
const int16_t STATUS_SYNTAX_I = 12;
const int16_t STATUS_NOT_RESPONDING = 13;
const int16_t STATUS_HANDSHAKE_COMPLETE = 14;
const int16_t STATUS_HANDSHAKE_FAILED = 15;
const int16_t STATUS_BAD_PLATFORM = 16;
const int16_t STATUS_BAD_COUNTRY = 18;
const int16_t STATUS_DOWNLOAD_OK = 20;
const int16_t STATUS_ERASING = 21;
const int16_t STATUS_ERASED = 22;
const int16_t STATUS_PROCEED = 23;
const int16_t STATUS_BAD_LINE_CHECKSUM = 24;
const int16_t STATUS_BAD_CRC = 25;
const int16_t STATUS_INTER_GAP_TIMEOUT = 26;
const int16_t STATUS_BLOCK_ERASE_ERROR = 27;
const int16_t STATUS_WRITE_ERROR = 28;
const int16_t STATUS_BAD_VOLTAGE = 29;
const int16_t STATUS_CORRUPTED = 30;
const int16_t STATUS_UNEXPECTED_REPORT = 32;
