// The text console through the BIOS video services (int 10h), on the active display page.
#include "qel/platform/console.h"

#include "qel/platform/dos/dos_services.h"
#include "qel/platform/dos/far_memory.h"
#include "qel/platform/dos/interrupt_calls.h"

namespace {

const uint16_t bios_data_segment = 0x40;
const uint16_t bios_video_mode = 0x49;
const uint16_t bios_screen_columns = 0x4A;
const uint16_t bios_active_page = 0x62;
const uint16_t bios_screen_last_row = 0x84;  // EGA and later; 0 on older adapters
const uint8_t monochrome_mode = 7;
const uint8_t normal_attribute = 0x07;
const uint16_t hidden_cursor_shape = 0x2000;
const uint16_t colour_cursor_shape = 0x0607;
const uint16_t monochrome_cursor_shape = 0x0B0C;

uint8_t attribute = normal_attribute;

uint8_t active_page() { return far_peek_byte(bios_data_segment, bios_active_page); }

void video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers registers{};
  registers.ax = ax;
  registers.bx = bx;
  registers.cx = cx;
  registers.dx = dx;
  interrupt_10h(&registers);
}

uint16_t page_register() { return static_cast<uint16_t>(active_page() << 8); }

uint16_t cursor_position() {
  Registers registers{};
  registers.ax = 0x0300;
  registers.bx = page_register();
  interrupt_10h(&registers);
  return registers.dx;  // row in the high byte, column in the low byte
}

void set_cursor_position(uint16_t row_and_column) { video(0x0200, page_register(), 0, row_and_column); }

void set_cursor_shape(uint16_t shape) { video(0x0100, 0, shape); }

}  // namespace

void console_set_attribute(uint8_t value) { attribute = value; }

void console_set_background(uint8_t colour) {
  attribute = static_cast<uint8_t>((colour & 0x0F) << 4 | (attribute & 0x0F));
}

void console_clear_screen() {
  const uint8_t columns = far_peek_byte(bios_data_segment, bios_screen_columns);
  uint8_t last_row = far_peek_byte(bios_data_segment, bios_screen_last_row);
  if (last_row == 0) last_row = 24;
  const uint16_t bottom_right = static_cast<uint16_t>(last_row << 8 | static_cast<uint8_t>(columns - 1));
  video(0x0600, static_cast<uint16_t>(attribute << 8), 0, bottom_right);  // scroll the whole window blank
  set_cursor_position(0);
}

void console_set_cursor(uint8_t column, uint8_t row) {
  set_cursor_position(static_cast<uint16_t>((row - 1) << 8 | static_cast<uint8_t>(column - 1)));
}

void console_write(const char* text) {
  const uint8_t columns = far_peek_byte(bios_data_segment, bios_screen_columns);
  for (; *text != '\0'; ++text) {
    // Character and attribute at the cursor, then one cell on: the BIOS leaves the cursor in place.
    video(static_cast<uint16_t>(0x0900 | static_cast<uint8_t>(*text)),
          static_cast<uint16_t>(page_register() | attribute), 1);
    const uint16_t position = cursor_position();
    const uint8_t row = static_cast<uint8_t>(position >> 8);
    const uint8_t column = static_cast<uint8_t>(position);
    set_cursor_position(column + 1 < columns ? static_cast<uint16_t>(position + 1)
                                             : static_cast<uint16_t>((row + 1) << 8));
  }
}

void console_echo_char(char character) {
  video(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(character)), page_register());
}

void console_direct_char(char character) { dos_direct_console_output(static_cast<uint8_t>(character)); }

void console_hide_cursor() { set_cursor_shape(hidden_cursor_shape); }

void console_normal_cursor() {
  const bool monochrome = far_peek_byte(bios_data_segment, bios_video_mode) == monochrome_mode;
  set_cursor_shape(monochrome ? monochrome_cursor_shape : colour_cursor_shape);
}

void console_restore_mode() {
  // The program never switches modes, so the mode now is the one found at start; setting it again
  // gives back the normal screen, cursor and attribute.
  Registers registers{};
  registers.ax = 0x0F00;
  interrupt_10h(&registers);
  video(static_cast<uint16_t>(registers.ax & 0x7F));
  attribute = normal_attribute;
}
