// The 8250 UART's registers, as offsets from its base address, and their bits, under the names of
// the 8250/16450/16550 data sheet. The serial layer, the emulated PC, the tests and the DOSBox probe
// all take them from here. Only what one of them uses is listed.
#pragma once

#include <stdint.h>

// Three offsets hold two registers each: one read, one written, or the divisor latch while
// LCR_DLAB is set.
const uint16_t UART_RBR = 0;  // receiver buffer (read)
const uint16_t UART_THR = 0;  // transmitter holding (written)
const uint16_t UART_DLL = 0;  // divisor latch, low byte (DLAB set)
const uint16_t UART_IER = 1;  // interrupt enable
const uint16_t UART_DLM = 1;  // divisor latch, high byte (DLAB set)
const uint16_t UART_IIR = 2;  // interrupt identification (read)
const uint16_t UART_FCR = 2;  // FIFO control (written; a 16550's, an 8250 ignores it)
const uint16_t UART_LCR = 3;  // line control
const uint16_t UART_MCR = 4;  // modem control
const uint16_t UART_LSR = 5;  // line status
const uint16_t UART_MSR = 6;  // modem status

const uint8_t FCR_FIFO_ENABLE = 0x01;  // a 16550's FIFOs on; an 8250 or 16450 has none
const uint8_t FCR_RCVR_RESET = 0x02;
const uint8_t FCR_XMIT_RESET = 0x04;

const uint8_t IER_ERBFI = 0x01;  // received data available
const uint8_t IER_ETBEI = 0x02;  // transmitter holding register empty
const uint8_t IER_ELSI = 0x04;   // receiver line status

// Bit 0 is clear while an interrupt is pending; bits 1 and 2 identify the one of highest priority.
const uint8_t IIR_NO_INTERRUPT = 0x01;
const uint8_t IIR_ID = 0x06;
const uint8_t IIR_RLS = 0x06;            // receiver line status
const uint8_t IIR_RDA = 0x04;            // received data available
const uint8_t IIR_THRE = 0x02;           // transmitter holding register empty
const uint8_t IIR_FIFOS_ENABLED = 0xC0;  // a 16550's, while its FIFOs are on

const uint8_t LCR_WLS0 = 0x01;  // word length select: both bits set for 8 data bits
const uint8_t LCR_WLS1 = 0x02;
const uint8_t LCR_DLAB = 0x80;  // divisor latch access

const uint8_t MCR_DTR = 0x01;
const uint8_t MCR_RTS = 0x02;
const uint8_t MCR_OUT1 = 0x04;
const uint8_t MCR_OUT2 = 0x08;  // on a PC, gates the UART's interrupt onto the bus
// Loopback: the transmitter's output goes to the receiver and not to the line, the modem control
// outputs to the modem status inputs (RTS to CTS, DTR to DSR, OUT1 to RI, OUT2 to DCD), and the
// line's input is not heard; the UART's interrupt line is cut off from the bus.
const uint8_t MCR_LOOP = 0x10;

const uint8_t LSR_DR = 0x01;    // data ready
const uint8_t LSR_OE = 0x02;    // overrun error
const uint8_t LSR_THRE = 0x20;  // transmitter holding register empty
const uint8_t LSR_TEMT = 0x40;  // transmitter empty: holding and shift register

const uint8_t MSR_CTS = 0x10;
const uint8_t MSR_DSR = 0x20;
const uint8_t MSR_RI = 0x40;
const uint8_t MSR_DCD = 0x80;
