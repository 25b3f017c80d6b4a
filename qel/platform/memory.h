// Far memory reads: the modem code is larger than one real-mode segment, so it is stored in chunks
// that each fill a segment from offset 0 and is read one byte at a time by segment and offset.
#pragma once

#include <stdint.h>

// One byte of the modem code image. The segment is a number from chunk_table, counted in paragraphs
// from the start of the image's storage; the platform adds wherever that storage was loaded.
uint8_t far_byte(uint16_t segment, uint16_t offset);
