// How the modem code is laid out in memory and shown on the progress bar: the rules the program's
// chunk_table and progress step are generated from.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// The first chunk leaves room in its segment; the rest fill theirs up to the same bound.
const uint16_t first_chunk_length = 59950;
const uint16_t later_chunk_length = 60005;

struct ChunkLayout {
  std::vector<uint16_t> segments;  // in paragraphs from the start of the storage
  std::vector<uint16_t> lengths;
  uint32_t storage_length;  // through the last byte of the last chunk
};

// Every chunk begins on a 16-byte boundary. An empty image has no chunks.
ChunkLayout layout_chunks(uint32_t image_length);

// Bytes per block of the 50-cell progress bar: exactly 50 blocks fit the image and the last comes
// a few bytes before its end (6456 for 322851 bytes). Empty text on success, otherwise why no step
// gives 50 blocks.
std::string choose_progress_step(uint32_t image_length, uint16_t& step);
