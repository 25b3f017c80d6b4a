// Test doubles of the qel platform interface that the control code uses for text, the console, keys
// and the break hook: they record what the program does and play back the keys a test queues.
// Link qel_platform_doubles instead of a real platform; call doubles::reset() before each case.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "qel/platform/break_hook.h"

namespace doubles {

const int screen_columns = 80;
const int screen_rows = 25;

struct Cell {
  char character;
  uint8_t attribute;
};

// Everything written to standard output. Direct console output (DOS function 06h) goes there too,
// as it does on MS-DOS.
extern std::string standard_output;

// The console, in the order the program used it: "clear", "cursor 20,1", "attribute 5B",
// "write <text>", "echo <c>", "direct <c>", "hide cursor", "normal cursor", "restore mode".
extern std::vector<std::string> console_events;

struct Screen {
  Cell cells[screen_rows][screen_columns];
  // Columns and rows from 1.
  Cell cell(int column, int row) const { return cells[row - 1][column - 1]; }
  // The characters of one row, trailing blanks removed.
  std::string row(int number) const;
};

// The screen as the console operations leave it, and as it was when read_key last took a key.
extern Screen screen;
extern Screen screen_at_key;

// Keys for read_key, in order. key_waiting says no this many times before each key counts as ready.
void queue_keys(const std::string& keys, int polls_before_ready = 0);
// Keys queued but not read.
std::string unread_keys();
// How often key_waiting was asked.
extern int key_waiting_calls;

extern BreakHandler installed_break_handler;
// Each call of set_break_checking, in order.
extern std::vector<bool> break_checking_calls;

// Called as each write to standard output and each direct console character happens, so that a test
// can look at the machine at that moment. Empty unless a test sets them; reset() empties them.
extern std::function<void()> on_standard_output;
extern std::function<void()> on_direct_char;

void reset();

}  // namespace doubles
