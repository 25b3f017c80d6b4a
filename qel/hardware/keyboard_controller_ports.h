// The PC's keyboard controller (an 8042), under the names of its data sheet: the data port that
// holds the keyboard's scan code, and the status register's output buffer flag. qel, the emulated
// PC and the tests all take it from here.
#pragma once

#include <stdint.h>

const uint16_t KBC_DATA = 0x60;    // read: the output buffer (a scan code); write: the input buffer
const uint16_t KBC_STATUS = 0x64;  // read: the status register; write: a controller command

const uint8_t KBC_STATUS_OBF = 0x01;  // output buffer full: a byte waits at KBC_DATA
const uint8_t KBC_STATUS_SYS = 0x04;  // system flag, set once the self-test passed
const uint8_t KBC_STATUS_INH = 0x10;  // keyboard not inhibited (the line reads high)
