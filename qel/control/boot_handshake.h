// Wakes the modem's boot monitor, checks its identification and announces the next stage.
#pragma once
#include <stdint.h>

// Constants shared with the boot monitor; their values are build settings.
extern const uint8_t wake_sequence[10];
extern const uint8_t wake_replies[3];
// Guard byte sent after the stage's command letter: [0] the loader stage, [1] the modem code stage.
extern const uint8_t stage_guard[2];

// Set by the first identification that matches; never cleared during the run.
extern bool platform_ok;
extern bool country_ok;

// Returns 14 (complete), 15 (failed), 16 (bad platform) or 18 (bad country).
// Command 2 announces the modem code stage, any other value the loader stage.
int16_t boot_handshake(uint8_t stage, uint8_t command);
