#include "qel/platform/console.h"

#include <stdio.h>
#include <string.h>

#include "qel/platform/standard_output.h"
#include "qel/platform/linux/process/terminal.h"

// The screen is the terminal behind standard output, driven with ANSI/VT sequences. When standard
// output is not a terminal only the text itself is written, each row on a line of its own.
namespace {

const uint8_t normal_attribute = 0x07;
uint8_t attribute = normal_attribute;
uint8_t text_row = 0;

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
const uint8_t ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void write_text(const char* text) { standard_output_write(text, static_cast<uint16_t>(strlen(text))); }

void control(const char* sequence) {
  if (!output_is_terminal()) return;
  terminal_output_changed();
  write_text(sequence);
}

void apply_attribute() {
  const uint8_t foreground = attribute & 0x0F;
  const uint8_t background = (attribute >> 4) & 0x0F;
  char sequence[24];
  snprintf(sequence, sizeof sequence, "\x1b[0;%d;%dm", (foreground & 8 ? 90 : 30) + ansi_colour[foreground & 7],
           (background & 8 ? 100 : 40) + ansi_colour[background & 7]);
  control(sequence);
}

}  // namespace

void console_set_attribute(uint8_t value) {
  attribute = value;
  apply_attribute();
}

void console_set_background(uint8_t colour) {
  attribute = static_cast<uint8_t>((attribute & 0x0F) | (colour << 4));
  apply_attribute();
}

void console_clear_screen() { control("\x1b[2J\x1b[H"); }

void console_set_cursor(uint8_t column, uint8_t row) {
  char sequence[16];
  snprintf(sequence, sizeof sequence, "\x1b[%u;%uH", row, column);
  control(sequence);
  if (!output_is_terminal() && row != text_row) write_text("\n");
  text_row = row;
}

void console_write(const char* text) { write_text(text); }

void console_echo_char(char character) { standard_output_write(&character, 1); }

void console_direct_char(char character) { standard_output_write(&character, 1); }

void console_hide_cursor() { control("\x1b[?25l"); }

void console_normal_cursor() { control("\x1b[?25h"); }

void console_restore_mode() {
  attribute = normal_attribute;
  control("\x1b[0m\x1b[?25h");
}
