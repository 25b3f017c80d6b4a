// The master 8259 interrupt controller as the BIOS leaves it: edge-triggered, vectors 08h to 0Fh,
// mask register at 0x21, commands at 0x20. One interrupt is in service at a time; among the requests
// waiting, the lowest line goes first.
#pragma once

#include <cstdint>

namespace pc {

class Pic8259 {
 public:
  static constexpr uint16_t command_port = 0x20;
  static constexpr uint16_t mask_port = 0x21;
  static constexpr uint8_t vector_base = 0x08;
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
