// The steps of a download. Each returns whether the next one may run and leaves its outcome in status.
#pragma once
#include <stdint.h>

// The boot handshake for a stage, then the modem's two erase reports.
bool look_for_modem(uint8_t stage, uint8_t command);
// Streams the loader and waits for the modem's verdict on it.
bool transmit_loader();
// A fixed pause while the modem restarts; always true.
bool wait_for_reset();
// Draws the progress bar, streams the modem code and waits for the modem's verdict on it.
bool transmit_modem_code();
