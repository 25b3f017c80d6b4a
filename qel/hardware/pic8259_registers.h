// The PC's master 8259 interrupt controller, under the names of its data sheet, as the BIOS has
// programmed it: edge-triggered, IRQ 0 to 7 on vectors 08h to 0Fh. qel, the emulated PC, the tests
// and the DOSBox probe all take it from here.
#pragma once

#include <stdint.h>

const uint16_t PIC_COMMAND = 0x20;  // A0 low: ICW1, OCW2 and OCW3
const uint16_t PIC_IMR = 0x21;      // A0 high: OCW1, the interrupt mask register (a set bit masks)

const uint8_t OCW2_EOI = 0x20;           // non-specific end of interrupt
const uint8_t OCW2_SPECIFIC_EOI = 0x60;  // the low three bits name the line
const uint8_t OCW3_READ_ISR = 0x0B;      // the next read of PIC_COMMAND gives the in-service register

const uint8_t PIC_VECTOR_BASE = 0x08;  // ICW2 as the PC BIOS writes it
