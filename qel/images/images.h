// The two firmware images that qel downloads, embedded at build time from Intel HEX files, each a
// stream of Intel HEX records in raw-byte form (no colon, no line ends, binary fields).
#pragma once

#include <stdint.h>

// Generated with the data: loader_length, modem_code_length, chunk_count, EXPECTED_IMAGE_CRC and
// modem_code_progress_step.
#include "qel/images/image_layout.h"

extern const uint8_t loader_image[loader_length];

// The modem code is larger than a segment: it is stored in chunks that each fill one real-mode
// segment from offset 0. Read it only through this table and far_byte (qel/platform/memory.h), as
// one stream, chunks in table order.
struct ChunkTable {
  uint16_t segments[chunk_count];
  uint16_t lengths[chunk_count];
};
extern const ChunkTable chunk_table;
