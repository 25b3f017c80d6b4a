#include "qel/platform/doubles/platform_doubles.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "qel/platform/break_checking.h"
#include "qel/platform/console.h"
#include "qel/platform/keyboard.h"
#include "qel/platform/standard_output.h"

namespace doubles {

std::string standard_output;
std::vector<std::string> console_events;
Screen screen;
Screen screen_at_key;
int key_waiting_calls = 0;
BreakHandler installed_break_handler = nullptr;
std::vector<bool> break_checking_calls;

namespace {

const uint8_t normal_attribute = 0x07;

int cursor_column = 1;
int cursor_row = 1;
uint8_t attribute = normal_attribute;
std::string keys;
int polls_per_key = 0;
int polls_left = 0;

void fill_screen() {
  for (auto& row : screen.cells) {
    for (Cell& cell : row) cell = {' ', attribute};
  }
}

void put_on_screen(char character) {
  if (cursor_column >= 1 && cursor_column <= screen_columns && cursor_row >= 1 && cursor_row <= screen_rows) {
    screen.cells[cursor_row - 1][cursor_column - 1] = {character, attribute};
  }
  ++cursor_column;
}

std::string hex(uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

}  // namespace

std::string Screen::row(int number) const {
  std::string text;
  for (const Cell& cell : cells[number - 1]) text += cell.character;
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void queue_keys(const std::string& more, int polls_before_ready) {
  keys += more;
  polls_per_key = polls_before_ready;
  polls_left = polls_before_ready;
}

std::string unread_keys() { return keys; }

std::function<void()> on_standard_output;
std::function<void()> on_direct_char;

void reset() {
  on_standard_output = nullptr;
  on_direct_char = nullptr;
  standard_output.clear();
  console_events.clear();
  key_waiting_calls = 0;
  installed_break_handler = nullptr;
  break_checking_calls.clear();
  attribute = normal_attribute;
  cursor_column = 1;
  cursor_row = 1;
  fill_screen();
  screen_at_key = screen;
  keys.clear();
  polls_per_key = 0;
  polls_left = 0;
}

}  // namespace doubles

using namespace doubles;

void standard_output_write(const char* bytes, uint16_t count) {
  if (on_standard_output) on_standard_output();
  standard_output.append(bytes, count);
}

void console_set_attribute(uint8_t value) {
  attribute = value;
  console_events.push_back("attribute " + hex(value));
}

void console_set_background(uint8_t colour) {
  attribute = static_cast<uint8_t>((attribute & 0x0F) | (colour << 4));
  console_events.push_back("background " + hex(colour));
}

void console_clear_screen() {
  fill_screen();
  cursor_column = 1;
  cursor_row = 1;
  console_events.push_back("clear");
}

void console_set_cursor(uint8_t column, uint8_t row) {
  cursor_column = column;
  cursor_row = row;
  console_events.push_back("cursor " + std::to_string(column) + "," + std::to_string(row));
}

void console_write(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) put_on_screen(*p);
  console_events.push_back(std::string("write ") + text);
}

void console_echo_char(char character) {
  put_on_screen(character);
  console_events.push_back(std::string("echo ") + character);
}

void console_direct_char(char character) {
  if (on_direct_char) on_direct_char();
  standard_output += character;
  console_events.push_back(std::string("direct ") + character);
}

void console_hide_cursor() { console_events.push_back("hide cursor"); }

void console_normal_cursor() { console_events.push_back("normal cursor"); }

void console_restore_mode() {
  attribute = normal_attribute;
  console_events.push_back("restore mode");
}

bool key_waiting() {
  ++key_waiting_calls;
  if (keys.empty()) return false;
  if (polls_left > 0) {
    --polls_left;
    return false;
  }
  return true;
}

// Running out of keys is the test's fault; the answer "N" ends any prompt so the test can go on.
char read_key() {
  if (keys.empty()) {
    ADD_FAILURE() << "read_key with no key queued";
    return 'N';
  }
  screen_at_key = screen;
  const char key = keys[0];
  keys.erase(0, 1);
  polls_left = polls_per_key;
  return key;
}

void break_hook_install(BreakHandler handler) { installed_break_handler = handler; }

void set_break_checking(bool on) { break_checking_calls.push_back(on); }
