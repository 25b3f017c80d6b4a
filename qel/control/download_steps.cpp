#include "qel/control/download_steps.h"

#include "qel/control/boot_handshake.h"
#include "qel/control/image_streaming.h"
#include "qel/control/progress_bar.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/platform/console.h"
#include "qel/platform/machine.h"
#include "qel/platform/print.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"

namespace {

// A flash erase takes many seconds, but a silent modem must not keep the keyboard locked for ever.
const uint16_t erase_report_ticks = 1092;
const uint16_t crc_report_ticks = 108;
const uint16_t reset_pause_ticks = 23;

// Makes the modem's next byte the status; false, with status 13, when none came in time.
// Bytes may still wait in the ring, such as the end of an image held by an XOFF: an XON only lifts
// the pause, so the wait restarts the transmitter itself, or the modem would never get them.
bool receive_report(uint16_t ticks) {
  timeout_ticks = ticks;
  for (;;) {
    uint8_t byte;
    if (serial_get(byte)) {
      status = byte;
      return true;
    }
    if (timeout_ticks == 0) {
      status = STATUS_NOT_RESPONDING;
      return false;
    }
    tx_kick();
    wait_here();
  }
}

bool receive_crc_verdict() {
  receive_report(crc_report_ticks);
  return status == STATUS_DOWNLOAD_OK;
}

}  // namespace

bool look_for_modem(uint8_t stage, uint8_t command) {
  print("  Looking for modem...\n");
  status = boot_handshake(stage, command);
  if (status != STATUS_HANDSHAKE_COMPLETE) return false;
  if (!receive_report(erase_report_ticks)) return false;
  if (settings.verbose) print_status(status);
  receive_report(erase_report_ticks);
  // An erase report that reads as a finished download must not end the run as one.
  if (status == STATUS_DOWNLOAD_OK) status = STATUS_UNEXPECTED_REPORT;
  return status == STATUS_ERASED;
}

bool transmit_loader() {
  if (settings.verbose) {
    print("  Transmitting Loader...\n");
    console_hide_cursor();
  }
  xon_xoff = true;
  const int16_t result = stream_loader();
  if (result != 0) {
    status = result;
    return false;
  }
  status = STATUS_DOWNLOAD_OK;
  if (settings.verbose) print("  Modem Calculating CRC...\n");
  return receive_crc_verdict();
}

bool wait_for_reset() {
  timeout_ticks = reset_pause_ticks;
  print("  Waiting for modem to reset...\n");
  while (timeout_ticks != 0) wait_here();
  return true;
}

bool transmit_modem_code() {
  if (settings.verbose) {
    print("  Transmitting Modem Code...\n");
    console_hide_cursor();
    draw_progress_bar();
  }
  xon_xoff = true;
  const int16_t result = stream_modem_code();
  if (result != 0) {
    status = result;
    return false;
  }
  status = STATUS_DOWNLOAD_OK;
  if (settings.verbose) print("\n  Modem Calculating CRC...\n");
  return receive_crc_verdict();
}
