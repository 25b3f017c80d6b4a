// The two rings between the program and the UART interrupt, and the operations on them.
// uart_isr (declared with the platform's handler entries) fills rx_ring and empties tx_ring.
#pragma once

#include <stdint.h>

const uint16_t RX_RING_SIZE = 2048;
const uint16_t TX_RING_SIZE = 8192;
const uint16_t TX_BUSY_LIMIT = 10;  // more bytes waiting than this and the ring counts as busy
const uint8_t XON = 0x11;
const uint8_t XOFF = 0x13;

extern uint8_t rx_ring[RX_RING_SIZE];
extern volatile uint16_t rx_head;  // advanced only by uart_isr
extern volatile uint16_t rx_tail;  // advanced only by rx_dequeue
extern uint8_t tx_ring[TX_RING_SIZE];
extern volatile uint16_t tx_head;  // advanced only by tx_enqueue
extern volatile uint16_t tx_tail;  // advanced by tx_kick and uart_isr, never both at once
extern volatile bool tx_busy;
extern volatile bool remote_paused;
extern volatile bool xon_xoff;
// Bytes that arrived while rx_ring was full and were dropped (stops at 0xFFFF).
extern volatile uint16_t rx_dropped;

// Stores the byte in every case; true (busy) when more than TX_BUSY_LIMIT bytes now wait.
bool tx_enqueue(uint8_t byte);
// Starts the transmitter if it is idle, the modem has not paused us, and a byte waits.
void tx_kick();
// Queues the byte and starts the transmitter; false, with nothing queued, if the ring is busy (the
// transmitter is still started then, so that a caller that tries again sees the backlog drain).
bool serial_put(uint8_t byte);
// Takes the next received byte; false if none has arrived.
bool rx_dequeue(uint8_t& byte);
// The same for ordinary traffic; leaves `byte` untouched when nothing has arrived. Never waits.
bool serial_get(uint8_t& byte);
