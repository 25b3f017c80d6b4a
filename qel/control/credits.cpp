#include "qel/control/credits.h"

#include "qel/control/characters.h"
#include "qel/control/notice.h"
#include "qel/control/status.h"
#include "qel/platform/console.h"
#include "qel/platform/keyboard.h"

namespace {

const char access_code[] = "UZD";

struct CreditsLine {
  uint8_t column;
  uint8_t row;
  uint8_t attribute;
  const char* text;
};

const CreditsLine page[] = {
    {20, 1, 0x5B, "Velmont Modem Software Downloader"},
    {33, 2, 0x4F, " Version 1.00 "},
    {8, 4, 0x0F, rights_notice},
    {8, 7, 0x0E, "Design, Coding, and the ubiquitous question 'WHY'      : Firmware Team"},
    {8, 9, 0x02, "System level coding and the obligitory answer 'BECAUSE': Systems Team"},
    {8, 11, 0x0C, "Middle Management, vision, and focus provided by       : Product Office"},
    {2, 25, 0x0F, "Hit any key..."},
};

// Only the three characters are compared, so /UZD=1 opens the page too. A shorter text stops at
// its terminating zero, which matches no letter of the code.
bool is_access_code(const char* text) {
  for (int i = 0; i < 3; ++i) {
    if (upper_case(text[i]) != access_code[i]) return false;
  }
  return true;
}

}  // namespace

int16_t show_credits(const char* text) {
  if (!is_access_code(text)) return STATUS_DONE;
  console_set_background(0);
  console_clear_screen();
  for (const CreditsLine& line : page) {
    console_set_cursor(line.column, line.row);
    console_set_attribute(line.attribute);
    console_write(line.text);
  }
  while (!key_waiting()) {
  }
  read_key();
  console_restore_mode();
  console_clear_screen();
  return STATUS_DONE;
}
