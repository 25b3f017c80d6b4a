#include "qel/platform/linux/pc/pic8259.h"

namespace pc {

namespace {

uint8_t bit(int irq) { return static_cast<uint8_t>(1u << irq); }

int lowest_line(uint8_t lines) {
  for (int irq = 0; irq < 8; ++irq)
    if (lines & bit(irq)) return irq;
  return Pic8259::none;
}

}  // namespace

uint8_t Pic8259::read(uint16_t port) const {
  // Without an OCW3 the command port reads the request register.
  return port == PIC_IMR ? mask_ : requests_;
}

void Pic8259::write(uint16_t port, uint8_t value) {
  if (port == PIC_IMR) {
    mask_ = value;
  } else if (value == OCW2_EOI) {
    int served = lowest_line(in_service_);
    if (served != none) in_service_ &= static_cast<uint8_t>(~bit(served));
  } else if ((value & 0xF8) == OCW2_SPECIFIC_EOI) {
    in_service_ &= static_cast<uint8_t>(~bit(value & 7));
  }
  // Initialisation and other operation commands are the BIOS's business and are not emulated.
}

void Pic8259::set_line(int irq, bool level) {
  bool was = (levels_ & bit(irq)) != 0;
  if (level && !was) requests_ |= bit(irq);
  if (level)
    levels_ |= bit(irq);
  else
    levels_ &= static_cast<uint8_t>(~bit(irq));
}

int Pic8259::deliverable() const {
  if (in_service_ != 0) return none;
  return lowest_line(requests_ & static_cast<uint8_t>(~mask_));
}

void Pic8259::acknowledge(int irq) {
  requests_ &= static_cast<uint8_t>(~bit(irq));
  in_service_ |= bit(irq);
}

}  // namespace pc
