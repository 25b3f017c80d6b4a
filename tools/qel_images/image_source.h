// The C++ text that embeds the two images in the program.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "tools/qel_images/chunk_layout.h"

struct EmbeddedImages {
  std::vector<uint8_t> loader;
  std::vector<uint8_t> modem_code;
  ChunkLayout chunks;
  uint16_t expected_crc;
  uint16_t progress_step;
  std::string origin;  // where the images came from, for the header comment
};

// qel/images/image_layout.h: the lengths, the chunk count, the expected CRC and the progress step.
std::string image_layout_header(const EmbeddedImages& images);
// The loader, the chunk table and the modem code's storage.
std::string image_data_source(const EmbeddedImages& images);
// The same settings for the benchmark scripts to source: loader_hex, modem_hex (the inputs),
// loader_bytes and modem_bytes.
std::string image_shell_settings(const EmbeddedImages& images, const std::string& loader_hex,
                                 const std::string& modem_hex);
