// DELAY.EXE n: waits n BIOS timer ticks (about 55 ms each), so that a batch file can give DOSBox
// time to send the last bytes of the program before it.
#include <stdint.h>

#include "qel/platform/dos/far_memory.h"

namespace {

const uint16_t bios_data_segment = 0x40;
const uint16_t tick_count_low = 0x6C;

uint16_t ticks_now() { return far_peek_word(bios_data_segment, tick_count_low); }

uint16_t decimal(const char* text) {
  uint16_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = static_cast<uint16_t>(value * 10 + (*text - '0'));
  return value;
}

}  // namespace

int main(int argc, char* argv[]) {
  const uint16_t wanted = argc >= 2 ? decimal(argv[1]) : 18;
  const uint16_t start = ticks_now();
  while (static_cast<uint16_t>(ticks_now() - start) < wanted) {
  }
  return 0;
}
