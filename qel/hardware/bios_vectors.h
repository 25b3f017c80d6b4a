// The real-mode interrupt vectors of the PC BIOS that qel takes over, under the names of the IBM
// PC technical reference. qel, the emulated PC and the tests all take them from here.
#pragma once

#include <stdint.h>

const uint8_t VECTOR_TIMER = 0x08;      // IRQ 0: the BIOS timer interrupt, which counts ticks
const uint8_t VECTOR_KEYBOARD = 0x09;   // IRQ 1: the BIOS keyboard interrupt
const uint8_t VECTOR_USER_TICK = 0x1C;  // called by the timer interrupt at every tick, for programs to hook
