/*
 * Draws the bar with plain characters, so filling it relies on the cursor staying where the last
 * call left it.
 */
#include "qel/control/progress_bar.h"

#include "qel/platform/console.h"
#include "qel/platform/print.h"

namespace {

const char light_shade = static_cast<char>(0xB0);
const char full_block = static_cast<char>(0xDB);
const char backspace = 0x08;

}  // namespace

void draw_progress_bar() {
  print("  ");
  for (uint8_t cell = 0; cell < progress_cells; ++cell) print_char(light_shade);
  // Backspaces move the cursor without erasing the shading.
  for (uint8_t cell = 0; cell < progress_cells; ++cell) print_char(backspace);
}

void write_progress_block() { console_direct_char(full_block); }
