// qel_synthetic_firmware LOADER.hex MODEM.hex: writes the synthetic firmware pair.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/qel_images/synthetic_firmware.h"

namespace {

bool write_file(const char* name, const std::string& text) {
  std::ofstream file(name, std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "qel_synthetic_firmware: cannot write %s\n", name);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qel_synthetic_firmware LOADER.hex MODEM.hex\n");
    return 2;
  }
  return write_file(argv[1], synthetic_loader_hex()) && write_file(argv[2], synthetic_modem_code_hex()) ? 0 : 1;
}
