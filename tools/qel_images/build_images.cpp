// qel_image_builder LOADER.hex MODEM.hex LAYOUT.h DATA.cpp SETTINGS.sh: checks both Intel HEX files and
// writes the embedded images, their chunk table, the expected CRC and the progress step as C++ for qel,
// and the inputs and sizes as shell settings for the benchmark scripts.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/qel_images/chunk_layout.h"
#include "tools/qel_images/crc16_bitwise.h"
#include "tools/qel_images/image_source.h"
#include "tools/qel_images/intel_hex.h"

namespace {

// Real-mode addressing ends at 1 MiB, and the loader's length is a 16-bit word.
const uint32_t largest_modem_code = 0xFFFF * 16;
const uint32_t largest_loader = 0xFFFF;

std::string read_hex(const std::string& name, std::vector<uint8_t>& raw) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return name + ": cannot be read";
  std::ostringstream text;
  text << file.rdbuf();
  return convert_intel_hex(text.str(), name, raw);
}

std::string check_sizes(const EmbeddedImages& images, const std::string& loader, const std::string& modem) {
  if (images.loader.size() > largest_loader) return loader + ": the loader is larger than 65535 bytes";
  if (images.modem_code.size() > largest_modem_code) return modem + ": the modem code does not fit below 1 MiB";
  return "";
}

bool write_file(const std::string& name, const std::string& text) {
  std::ofstream file(name, std::ios::binary);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: qel_image_builder LOADER.hex MODEM.hex LAYOUT.h DATA.cpp SETTINGS.sh\n");
    return 2;
  }
  const std::string loader = argv[1];
  const std::string modem = argv[2];
  EmbeddedImages images;
  std::string fault = read_hex(loader, images.loader);
  if (fault.empty()) fault = read_hex(modem, images.modem_code);
  if (fault.empty()) fault = check_sizes(images, loader, modem);
  if (fault.empty())
    fault = choose_progress_step(static_cast<uint32_t>(images.modem_code.size()), images.progress_step);
  if (!fault.empty()) {
    std::fprintf(stderr, "qel_image_builder: %s\n", fault.c_str());
    return 1;
  }
  images.chunks = layout_chunks(static_cast<uint32_t>(images.modem_code.size()));
  images.expected_crc = crc16_mcrf4xx(images.modem_code);
  images.origin = loader + " and " + modem;
  if (!write_file(argv[3], image_layout_header(images)) || !write_file(argv[4], image_data_source(images)) ||
      !write_file(argv[5], image_shell_settings(images, loader, modem))) {
    std::fprintf(stderr, "qel_image_builder: cannot write the generated files\n");
    return 1;
  }
  return 0;
}
