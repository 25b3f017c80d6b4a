// The text console: the screen as rows and columns of characters with colours, written directly
// rather than through standard output. MS-DOS uses the BIOS video services; Linux a terminal.
#pragma once

#include <stdint.h>

// Attribute byte: background colour in the high four bits, foreground in the low four, both in the
// PC's colour numbering (0 black, 1 blue, 2 green, ... 14 yellow, 15 white).
void console_set_attribute(uint8_t attribute);
// Changes the background colour and keeps the foreground.
void console_set_background(uint8_t colour);
// Fills the screen with blanks in the current attribute and puts the cursor top left.
void console_clear_screen();
// Column and row count from 1, top left.
void console_set_cursor(uint8_t column, uint8_t row);
// Writes text at the cursor in the current attribute.
void console_write(const char* text);
// Echoes one typed character at the cursor.
void console_echo_char(char character);
// DOS direct console output (function 06h): one character, no break check.
void console_direct_char(char character);
void console_hide_cursor();
void console_normal_cursor();
// Back to the text mode that was active before the program changed the screen: normal attribute.
void console_restore_mode();
