/*
 * Prints the settings once, then reads keys until one decides whether the download goes ahead. It
 * only reads the settings, so the options must have been parsed before, and the answer goes back
 * as a status code.
 */
#include "qel/control/confirm_settings.h"

#include "qel/control/characters.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/platform/console.h"
#include "qel/platform/keyboard.h"
#include "qel/platform/print.h"

namespace {

void show_settings() {
  print("\n\nCurrent Settings :\n\n");
  // A custom port has no number to show; its base address and IRQ still follow below.
  if (settings.com_port == COM_PORT_CUSTOM) {
    print("  COM Port   : CUSTOM\n");
  } else {
    print("  COM Port   :%2d\n", static_cast<int>(settings.com_port));
  }
  print("  IRQ Number :%2d\n", static_cast<int>(settings.irq));
  print("  Base Addr  : 0x%3X\n", static_cast<unsigned>(settings.port_base));
  // 115200 does not fit in 16 bits.
  print("  Bit Rate   : %ld bps\n\n", static_cast<long>(settings.rate_hundreds) * 100);
  print("DOWNLOAD USING THESE SETTINGS? (Y/N) : ");
}

}  // namespace

int16_t confirm_settings() {
  show_settings();
  for (;;) {
    const char key = upper_case(read_key());
    // Other keys are neither echoed nor answered with a new prompt.
    if (key != 'Y' && key != 'N') continue;
    console_echo_char(key);
    print("\n");
    return key == 'Y' ? STATUS_PROCEED : STATUS_ABORTED;
  }
}
