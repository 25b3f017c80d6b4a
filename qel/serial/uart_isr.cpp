#include "qel/settings/settings.h"
#include "qel/platform/machine.h"
#include "qel/serial/ring_service.h"
#include "qel/hardware/pic8259_registers.h"
#include "qel/hardware/uart8250_registers.h"

// Empties every pending cause before acknowledging the controller: the 8259 is edge-triggered, so a
// cause left pending would never interrupt again. One byte per cause, as the FIFOs are off.
// The data sheet's identification is a number in bits 1 and 2; it is tested here bit by bit, which
// would take IIR_RLS for IIR_THRE, but IER never enables the line status interrupt.
extern "C" void uart_isr() {
  uint16_t base = settings.port_base;
  for (;;) {
    uint8_t cause = port_in(static_cast<uint16_t>(base + UART_IIR)) & (IIR_ID | IIR_NO_INTERRUPT);
    if (cause & IIR_NO_INTERRUPT) break;
    if (cause & IIR_THRE) {
      tx_continue();
    } else if (cause & IIR_RDA) {
      rx_store(port_in(static_cast<uint16_t>(base + UART_RBR)));
    } else {
      break;  // modem status, which IER never enables
    }
  }
  port_out(PIC_COMMAND, OCW2_EOI);
}
