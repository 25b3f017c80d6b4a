// qel_synthetic_firmware [--small] LOADER.hex MODEM.hex: writes the synthetic firmware pair, or the
// small one.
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
  const bool small = argc == 4 && std::string(argv[1]) == "--small";
  if (argc != 3 && !small) {
    std::fprintf(stderr, "usage: qel_synthetic_firmware [--small] LOADER.hex MODEM.hex\n");
    return 2;
  }
  const char* loader = argv[argc - 2];
  const char* modem = argv[argc - 1];
  if (small)
    return write_file(loader, small_synthetic_loader_hex()) && write_file(modem, small_synthetic_modem_code_hex()) ? 0
                                                                                                                   : 1;
  return write_file(loader, synthetic_loader_hex()) && write_file(modem, synthetic_modem_code_hex()) ? 0 : 1;
}
