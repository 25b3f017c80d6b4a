#include "qel/serial/byte_queue.h"

#include "qel/settings/settings.h"
#include "qel/platform/machine.h"
#include "qel/serial/ring_service.h"
#include "qel/hardware/uart8250_registers.h"

uint8_t rx_ring[RX_RING_SIZE];
volatile uint16_t rx_head = 0;
volatile uint16_t rx_tail = 0;
uint8_t tx_ring[TX_RING_SIZE];
volatile uint16_t tx_head = 0;
volatile uint16_t tx_tail = 0;
volatile bool tx_busy = false;
volatile bool remote_paused = false;
volatile bool xon_xoff = false;
volatile uint16_t rx_dropped = 0;

namespace {

uint16_t tx_next(uint16_t index) { return static_cast<uint16_t>((index + 1) & (TX_RING_SIZE - 1)); }
uint16_t rx_next(uint16_t index) { return static_cast<uint16_t>((index + 1) & (RX_RING_SIZE - 1)); }
uint16_t tx_waiting() { return static_cast<uint16_t>((tx_head - tx_tail) & (TX_RING_SIZE - 1)); }

}  // namespace

bool tx_enqueue(uint8_t byte) {
  uint16_t head = tx_head;
  tx_ring[head] = byte;
  tx_head = tx_next(head);
  // Counted from the free side, so a ring that has wrapped all the way round still counts as busy.
  uint16_t free_side = static_cast<uint16_t>((tx_tail - tx_head) & (TX_RING_SIZE - 1));
  return free_side < TX_RING_SIZE - TX_BUSY_LIMIT;
}

void tx_kick() {
  if (tx_busy) return;
  if (remote_paused) return;
  uint16_t tail = tx_tail;
  if (tail == tx_head) return;
  tx_busy = true;
  uint8_t byte = tx_ring[tail];
  tx_tail = tx_next(tail);
  port_out(static_cast<uint16_t>(settings.port_base + UART_THR), byte);
}

bool serial_put(uint8_t byte) {
  // A caller that is refused tries again; the kick lets a backlog held by XOFF drain once XON came.
  if (tx_waiting() + 1 > TX_BUSY_LIMIT) {
    tx_kick();
    return false;
  }
  tx_enqueue(byte);
  tx_kick();
  return true;
}

bool rx_dequeue(uint8_t& byte) {
  uint16_t tail = rx_tail;
  if (tail == rx_head) return false;
  byte = rx_ring[tail];
  rx_tail = rx_next(tail);
  return true;
}

bool serial_get(uint8_t& byte) { return rx_dequeue(byte); }

void rx_store(uint8_t byte) {
  if (xon_xoff && byte == XOFF) {
    remote_paused = true;
    return;
  }
  if (xon_xoff && byte == XON) {
    remote_paused = false;
    return;
  }
  uint16_t head = rx_head;
  uint16_t next = rx_next(head);
  if (next == rx_tail) {
    if (rx_dropped != 0xFFFF) rx_dropped = static_cast<uint16_t>(rx_dropped + 1);
    return;
  }
  rx_ring[head] = byte;
  rx_head = next;
}

void tx_continue() {
  uint16_t tail = tx_tail;
  if (remote_paused || tail == tx_head) {
    tx_busy = false;
    return;
  }
  tx_busy = true;
  uint8_t byte = tx_ring[tail];
  tx_tail = tx_next(tail);
  port_out(static_cast<uint16_t>(settings.port_base + UART_THR), byte);
}
