#pragma once
// read() and write() on a non-blocking descriptor, retried when a signal interrupts them. A lost
// outcome sets failure to the system's error, or to 0 for an end of file (the other end closed).
#include <cstddef>
#include <cstdint>

#include "qel/platform/linux/line/host_line.h"

namespace line {

Outcome read_descriptor(int descriptor, uint8_t* buffer, std::size_t capacity, std::size_t& count, int& failure);
Outcome write_descriptor(int descriptor, const uint8_t* bytes, std::size_t count, std::size_t& written, int& failure);

// A line that is its descriptor: a device or a plain socket, read and written as they are.
class DescriptorLine : public HostLine {
 public:
  int descriptor() const override { return descriptor_; }
  Outcome read(uint8_t* buffer, std::size_t capacity, std::size_t& count) override;
  Outcome write(const uint8_t* bytes, std::size_t count, std::size_t& written) override;

 protected:
  explicit DescriptorLine(int descriptor) : descriptor_(descriptor) {}
  // After close: the descriptor is gone.
  void forget_descriptor() { descriptor_ = -1; }

 private:
  Outcome lost(int failure);

  int descriptor_;
};

}  // namespace line
