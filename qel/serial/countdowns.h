// The three countdowns every wait of the program polls. The timer tick counts each one down to 0,
// about 18.2 times a second; the program sets one with a single store and tests it with a single load.
#pragma once

#include <stdint.h>

extern volatile uint16_t timeout_ticks;
extern volatile uint16_t delay_ticks;
extern volatile uint16_t gap_ticks;
