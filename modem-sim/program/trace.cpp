/*
 * Writes each traced byte as a line of seconds, direction and hexadecimal value; a byte at 1042
 * microseconds gives "0.001042 < 51" for 0x51 from the PC.
 */
#include "modem-sim/program/trace.h"

namespace modem_sim {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::byte(Micros now, char direction, uint8_t value) {
  if (!file_) return;
  std::fprintf(file_, "%llu.%06llu %c %02X\n", static_cast<unsigned long long>(now / 1000000),
               static_cast<unsigned long long>(now % 1000000), direction, value);
}

}  // namespace modem_sim
