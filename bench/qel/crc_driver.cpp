// One start-up check and nothing else, for counting instructions under callgrind: prints the CRC and
// exits 0 when it is the one the build computed.
#include <cstdio>

#include "qel/images/images.h"
#include "qel/images/validate_modem_code.h"

int main() {
  const uint16_t crc = validate_modem_code();
  std::printf("CRC %04X over %u bytes, expected %04X\n", static_cast<unsigned>(crc),
              static_cast<unsigned>(modem_code_length), static_cast<unsigned>(EXPECTED_IMAGE_CRC));
  return crc == EXPECTED_IMAGE_CRC ? 0 : 1;
}
