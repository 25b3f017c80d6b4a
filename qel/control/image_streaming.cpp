/*
 * Feeds the loader or the modem code byte by byte into the transmit ring and looks for an incoming
 * byte after each one. Both streams go through queue_byte, whose first nonzero result ends them. A
 * result of 0 means queued, not sent: the last few bytes may still be in the ring, and the caller
 * must keep the transmitter going while it waits for the verdict.
 */
#include "qel/control/image_streaming.h"

#include "qel/control/progress_bar.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/images/images.h"
#include "qel/platform/machine.h"
#include "qel/platform/memory.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"

namespace {

const uint16_t stall_limit_ticks = 180;
const int8_t first_error_report = 24;
const int8_t last_error_report = 29;

// Read as signed, bytes from 0x80 turn negative and fall outside 24 to 29. Even 20, success
// elsewhere, gives 32 here, since no verdict is due before the image ends.
int16_t classify_report(uint8_t byte) {
  const int8_t value = static_cast<int8_t>(byte);
  if (value >= first_error_report && value <= last_error_report) return value;
  return STATUS_UNEXPECTED_REPORT;
}

// Queues one byte and, once more than ten wait, keeps the transmitter going until the ring is empty.
// Returns 0 to go on with the next byte, otherwise the stream's result.
int16_t queue_byte(uint8_t byte) {
  uint8_t report;
  if (!tx_enqueue(byte)) {
    tx_kick();
    return rx_dequeue(report) ? classify_report(report) : 0;
  }
  // Set once, so the limit covers emptying the whole ring, not each byte.
  timeout_ticks = stall_limit_ticks;
  for (;;) {
    if (timeout_ticks == 0) return STATUS_NOT_RESPONDING;
    if (rx_dequeue(report)) return classify_report(report);
    tx_kick();
    if (tx_head == tx_tail) return 0;
    wait_here();
  }
}

}  // namespace

int16_t stream_loader() {
  for (uint16_t i = 0; i < loader_length; ++i) {
    const int16_t result = queue_byte(loader_image[i]);
    if (result != 0) return result;
  }
  return 0;
}

int16_t stream_modem_code() {
  uint16_t since_block = 0;
  for (unsigned chunk = 0; chunk < chunk_count; ++chunk) {
    const uint16_t segment = chunk_table.segments[chunk];
    const uint16_t length = chunk_table.lengths[chunk];
    for (uint16_t offset = 0; offset < length; ++offset) {
      ++since_block;
      // Without verbose the count is never reset; it merely wraps and draws nothing.
      if (since_block == modem_code_progress_step && settings.verbose) {
        write_progress_block();
        since_block = 0;
      }
      const int16_t result = queue_byte(far_byte(segment, offset));
      if (result != 0) return result;
    }
  }
  return 0;
}
