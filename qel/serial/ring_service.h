// The interrupt handler's side of the rings: what uart_isr does with each cause it finds.
#pragma once

#include <stdint.h>

// Stores a received byte, or obeys it when it is XON/XOFF and xon_xoff is on; drops it when full.
void rx_store(uint8_t byte);
// The transmit holding register is empty: sends the next byte, or marks the transmitter idle.
void tx_continue();
