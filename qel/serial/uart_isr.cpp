#include "qel/settings/settings.h"
#include "qel/platform/machine.h"
#include "qel/serial/ring_service.h"
#include "qel/serial/uart_registers.h"

// Empties every pending cause before acknowledging the controller: the 8259 is edge-triggered, so a
// cause left pending would never interrupt again. One byte per cause, as the FIFOs are off.
extern "C" void uart_isr() {
  uint16_t base = settings.port_base;
  for (;;) {
    uint8_t cause = port_in(static_cast<uint16_t>(base + UART_IIR)) & IIR_CAUSE_MASK;
    if (cause & IIR_NONE_PENDING) break;
    if (cause & IIR_THR_EMPTY) {
      tx_continue();
    } else if (cause & IIR_RECEIVED_DATA) {
      rx_store(port_in(static_cast<uint16_t>(base + UART_RBR)));
    } else {
      break;  // modem status, which IER never enables
    }
  }
  port_out(PIC_COMMAND, PIC_END_OF_INTERRUPT);
}
