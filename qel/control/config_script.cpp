#include "qel/control/config_script.h"

#include "qel/platform/machine.h"
#include "qel/platform/print.h"
#include "qel/platform/text_file.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"

namespace {

const char script_name[] = "qmb.cfg";
const uint16_t line_buffer_size = 80;
const uint16_t first_timeout_ticks = 252;
const uint16_t reset_pause_ticks = 72;
const uint16_t timeout_after_traffic_ticks = 180;
const uint8_t first_gap_ticks = 9;
const uint8_t later_gap_ticks = 18;
// A modem that never falls quiet must not keep the keyboard locked for ever: a reply ends after a
// minute at the latest.
const uint16_t longest_reply_ticks = 1092;
const char line_end = '\n';
const uint8_t carriage_return = 0x0D;

uint16_t text_length(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Offers each byte until the transmitter takes it; false when the script's time ran out first.
bool send_text(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; ++i) {
    while (!serial_put(static_cast<uint8_t>(text[i]))) {
      if (timeout_ticks == 0) return false;
      wait_here();
    }
  }
  return true;
}

bool send_line_end() {
  const char end = static_cast<char>(carriage_return);
  return send_text(&end, 1);
}

// Echoes the reply until the line has been quiet for a gap; every byte widens the gap and the timeout.
void collect_reply() {
  gap_ticks = first_gap_ticks;
  delay_ticks = longest_reply_ticks;
  while (timeout_ticks != 0) {
    if (gap_ticks == 0 || delay_ticks == 0) {
      timeout_ticks = timeout_after_traffic_ticks;
      return;
    }
    uint8_t byte;
    if (serial_get(byte)) {
      print_char(static_cast<char>(byte));
      gap_ticks = later_gap_ticks;
      timeout_ticks = timeout_after_traffic_ticks;
    }
    // The line's last bytes may still be queued: after an XOFF and XON only a kick sends them.
    tx_kick();
    wait_here();
  }
}

// A read that ends in a line end finishes a line; one that does not (a long line, or a last line
// without its end) is sent as it is, and the carriage return follows the line's real end.
void send_script() {
  char line[line_buffer_size];
  bool line_unfinished = false;
  while (timeout_ticks != 0) {
    if (!text_file_read_line(line, line_buffer_size)) {
      if (line_unfinished && send_line_end()) collect_reply();
      return;
    }
    const uint16_t length = text_length(line);
    if (length == 0) continue;  // the line begins with a zero byte: nothing of it can be sent
    const bool ends_line = line[length - 1] == line_end;
    if (ends_line) line[length - 1] = static_cast<char>(carriage_return);
    if (!send_text(line, length)) return;
    line_unfinished = !ends_line;
    if (ends_line) collect_reply();
  }
}

}  // namespace

void run_config_script() {
  if (!text_file_open(script_name)) return;
  print("\nWAITING FOR MODEM TO RESET...\n");
  timeout_ticks = first_timeout_ticks;
  delay_ticks = reset_pause_ticks;
  while (delay_ticks != 0) wait_here();
  print("Now running configuration file...\n\n");
  send_script();
  text_file_close();
}
