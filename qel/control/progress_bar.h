// The 50-cell bar that shows how much of the modem code has been queued.
#pragma once
#include <stdint.h>

const uint8_t progress_cells = 50;

// Two spaces, 50 empty cells, and the cursor back on the first cell.
void draw_progress_bar();
// Fills the cell under the cursor and moves one cell on.
void write_progress_block();
