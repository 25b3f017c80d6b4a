#include "tools/qel_images/chunk_layout.h"

namespace {

const uint32_t progress_blocks = 50;

bool gives_all_blocks(uint32_t image_length, uint32_t step) {
  return step != 0 && step <= 0xFFFF && image_length / step == progress_blocks;
}

}  // namespace

ChunkLayout layout_chunks(uint32_t image_length) {
  ChunkLayout layout;
  uint32_t placed = 0;
  uint32_t paragraph = 0;
  while (placed < image_length) {
    const uint32_t bound = layout.lengths.empty() ? first_chunk_length : later_chunk_length;
    const uint32_t length = image_length - placed < bound ? image_length - placed : bound;
    layout.segments.push_back(static_cast<uint16_t>(paragraph));
    layout.lengths.push_back(static_cast<uint16_t>(length));
    layout.storage_length = paragraph * 16 + length;
    placed += length;
    paragraph += (length + 15) / 16;
  }
  if (layout.lengths.empty()) layout.storage_length = 0;
  return layout;
}

std::string choose_progress_step(uint32_t image_length, uint16_t& step) {
  // The 50th block just before the last 51 bytes, so that a 51st is out of reach.
  const uint32_t preferred =
      image_length > progress_blocks + 1 ? (image_length - progress_blocks - 1) / progress_blocks : 0;
  const uint32_t largest = image_length / progress_blocks;
  for (uint32_t candidate : {preferred, largest}) {
    if (gives_all_blocks(image_length, candidate)) {
      step = static_cast<uint16_t>(candidate);
      return "";
    }
  }
  return "no progress step gives exactly 50 blocks for " + std::to_string(image_length) + " bytes of modem code";
}
