/*
 * Brackets the two download stages with taking and releasing the keyboard and the serial port. The
 * stages share the global status: a failing step has already set it, so the rest are skipped and
 * the clean-up still runs.
 */
#include "qel/control/download_firmware.h"

#include "qel/control/config_script.h"
#include "qel/control/download_steps.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/platform/console.h"
#include "qel/platform/machine.h"
#include "qel/platform/print.h"
#include "qel/serial/countdowns.h"
#include "qel/serial/keyboard_lock.h"
#include "qel/serial/serial_port.h"

namespace {

const uint16_t settle_ticks = 12;
const uint8_t loader_stage = 2;
const uint8_t loader_command = 1;
const uint8_t modem_code_stage = 4;
const uint8_t modem_code_command = 2;

void run_stages() {
  if (!look_for_modem(loader_stage, loader_command)) return;
  if (!transmit_loader()) return;
  if (!wait_for_reset()) return;
  if (!look_for_modem(modem_code_stage, modem_code_command)) return;
  transmit_modem_code();
}

}  // namespace

void download_firmware() {
  // The keyboard is locked before the port is taken and given back after it.
  keyboard_lock();
  serial_open();
  gap_ticks = settle_ticks;
  while (gap_ticks != 0) wait_here();

  run_stages();

  // The transmit steps hide the cursor when verbose; this restores it after early failures too.
  if (settings.verbose) {
    print("\n");
    console_normal_cursor();
  }
  // The script talks over the serial port, so it must run before the close.
  if (status == STATUS_DOWNLOAD_OK) run_config_script();
  serial_close();
  keyboard_unlock();
}
