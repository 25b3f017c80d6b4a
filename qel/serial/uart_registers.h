// The 8250 UART's registers as offsets from its base address, and the 8259's ports.
#pragma once

#include <stdint.h>

const uint16_t UART_RBR = 0;  // received byte; THR when written; DLL while DLAB is set
const uint16_t UART_THR = 0;
const uint16_t UART_DLL = 0;
const uint16_t UART_IER = 1;  // DLM while DLAB is set
const uint16_t UART_DLM = 1;
const uint16_t UART_IIR = 2;  // FCR when written
const uint16_t UART_FCR = 2;
const uint16_t UART_LCR = 3;
const uint16_t UART_MCR = 4;
const uint16_t UART_LSR = 5;
const uint16_t UART_MSR = 6;

const uint8_t LCR_DLAB = 0x80;
const uint8_t LCR_8N1 = 0x03;
const uint8_t IER_RX_AND_THR_EMPTY = 0x03;
const uint8_t MCR_DTR_RTS_OUT2 = 0x0B;
const uint8_t FCR_FIFOS_OFF = 0x00;

const uint8_t IIR_CAUSE_MASK = 0x07;
const uint8_t IIR_NONE_PENDING = 0x01;
const uint8_t IIR_THR_EMPTY = 0x02;
const uint8_t IIR_RECEIVED_DATA = 0x04;

const uint16_t PIC_COMMAND = 0x20;
const uint16_t PIC_MASK = 0x21;
const uint8_t PIC_END_OF_INTERRUPT = 0x20;
const uint8_t PIC_VECTOR_BASE = 0x08;
