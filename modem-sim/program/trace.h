// The timestamped trace of both directions of the line, one byte a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "modem-sim/engine/config.h"

namespace modem_sim {

class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace();

  bool open(const std::string& path);
  // direction: '<' from the PC, '>' to the PC. Does nothing while no file is open.
  void byte(Micros now, char direction, uint8_t value);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace modem_sim
