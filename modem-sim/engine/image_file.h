// Reads an expected image: an Intel HEX text file (lines starting with ':') is turned into the
// raw-byte records that travel on the line; any other file is taken as raw records already.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modem_sim {

struct ImageFile {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string error;  // one line, when !ok
};

ImageFile read_image_file(const std::string& path);

// The raw records of an Intel HEX text; exposed for the tests.
ImageFile raw_records_from_hex_text(const std::string& text);

}  // namespace modem_sim
