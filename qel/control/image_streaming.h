// Pushes the embedded images to the modem as fast as the line allows, stopping at the modem's first report.
#pragma once
#include <stdint.h>

// Each returns 0 once every byte is queued, 13 when the transmit ring stayed busy for the stall limit,
// 24 to 29 for an error the modem reported, and 32 for any other byte the modem sent.
int16_t stream_loader();
// Also fills the progress bar that draw_progress_bar left on the screen, when verbose.
int16_t stream_modem_code();
