// The master 8259 interrupt controller as the BIOS leaves it (qel/hardware/pic8259_registers.h):
// edge-triggered, vectors 08h to 0Fh. One interrupt is in service at a time; among the requests
// waiting, the lowest line goes first.
#pragma once

#include <cstdint>

#include "qel/hardware/pic8259_registers.h"

namespace pc {

class Pic8259 {
 public:
  static constexpr int none = -1;

  uint8_t read(uint16_t port) const;
  void write(uint16_t port, uint8_t value);

  // The level of input line irq; a rising edge makes a request that stays until it is acknowledged.
  void set_line(int irq, bool level);
  // The line the processor would be interrupted for now, or `none`.
  int deliverable() const;
  // The processor takes the interrupt of line irq: it goes in service.
  void acknowledge(int irq);

  uint8_t mask() const { return mask_; }
  uint8_t requests() const { return requests_; }
  uint8_t in_service() const { return in_service_; }

 private:
  uint8_t mask_ = 0xB8;  // as DOS boots: timer, keyboard, cascade and floppy open; serial and printer lines masked
  uint8_t requests_ = 0;
  uint8_t in_service_ = 0;
  uint8_t levels_ = 0;
};

}  // namespace pc
