#include "qel/control/exit_status.h"

#include "qel/control/status.h"

namespace {

// The number in the line printed for codes without a message of their own.
const int unknown_message_number = 31;

}  // namespace

int exit_status_of(int16_t final_status) {
  if (final_status == STATUS_DOWNLOAD_OK) return 0;
  // Exit statuses keep only their low byte: a failure must never read as success.
  if ((final_status & 0xFF) == 0) return unknown_message_number;
  return final_status;
}
