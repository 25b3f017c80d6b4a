#include "qel/serial/tests/serial_machine.h"

#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"

pc::PcConfig traced_pc(int irq) {
  pc::PcConfig config;
  config.uart_irq = irq;
  config.trace_ports = true;
  return config;
}

void reset_serial_state() {
  settings = default_settings;
  rx_head = rx_tail = 0;
  tx_head = tx_tail = 0;
  tx_busy = remote_paused = xon_xoff = false;
  rx_dropped = 0;
  timeout_ticks = delay_ticks = gap_ticks = 0;
}

std::vector<pc::PortAccess> SerialMachine::take_trace() {
  std::vector<pc::PortAccess> trace = pc_.port_trace();
  pc_.clear_port_trace();
  return trace;
}

uint16_t SerialMachine::tx_waiting() const { return static_cast<uint16_t>((tx_head - tx_tail) & (TX_RING_SIZE - 1)); }

std::vector<uint8_t> SerialMachine::drain_rx() {
  std::vector<uint8_t> bytes;
  uint8_t byte;
  while (serial_get(byte)) bytes.push_back(byte);
  return bytes;
}
