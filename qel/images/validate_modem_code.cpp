/*
 * Runs the embedded modem code through the CRC one far byte at a time and leaves the verdict to
 * the caller.
 */
#include "qel/images/validate_modem_code.h"

#include "qel/images/crc16.h"
#include "qel/images/images.h"
#include "qel/platform/memory.h"

// Goes on from whatever crc_accumulator holds, so it must be 0xFFFF before the call.
uint16_t validate_modem_code() {
  for (uint16_t chunk = 0; chunk < chunk_count; ++chunk) {
    const uint16_t segment = chunk_table.segments[chunk];
    const uint16_t length = chunk_table.lengths[chunk];
    for (uint16_t offset = 0; offset < length; ++offset) crc16_update(far_byte(segment, offset));
  }
  return crc_accumulator;
}
