#include "qel/serial/serial_port.h"

#include "qel/settings/settings.h"
#include "qel/platform/machine.h"
#include "qel/serial/saved_vectors.h"
#include "qel/hardware/bios_vectors.h"
#include "qel/hardware/pic8259_registers.h"
#include "qel/hardware/uart8250_registers.h"

FarPointer saved_uart_vector = {0, 0};
FarPointer saved_timer_vector = {0, 0};

namespace {

uint16_t uart(uint16_t offset) { return static_cast<uint16_t>(settings.port_base + offset); }
uint8_t irq_bit() { return static_cast<uint8_t>(1u << settings.irq); }

}  // namespace

void serial_open() {
  uint8_t uart_vector = static_cast<uint8_t>(PIC_VECTOR_BASE + settings.irq);
  interrupts_disable();
  saved_uart_vector = vector_get(uart_vector);
  saved_timer_vector = vector_get(VECTOR_USER_TICK);
  vector_set(uart_vector, uart_isr_entry());
  vector_set(VECTOR_USER_TICK, timer_tick_isr_entry());

  port_in(uart(UART_RBR));
  port_out(uart(UART_IER), IER_ERBFI | IER_ETBEI);
  port_in(uart(UART_IER));
  port_in(uart(UART_IIR));
  port_out(uart(UART_FCR), 0);  // FIFO enable clear: a 16550 keeps its FIFOs off
  set_divisor();
  port_out(uart(UART_LCR), LCR_WLS0 | LCR_WLS1);  // 8 data bits, 1 stop bit, no parity
  port_out(uart(UART_MCR), MCR_DTR | MCR_RTS | MCR_OUT2);
  port_in(uart(UART_MCR));
  port_in(uart(UART_LSR));  // clears pending line and modem status
  port_in(uart(UART_MSR));

  port_out(PIC_IMR, port_in(PIC_IMR) & static_cast<uint8_t>(~irq_bit()));
  port_out(PIC_COMMAND, OCW2_EOI);
  interrupts_enable();
}

void serial_close() {
  interrupts_disable();
  vector_set(VECTOR_USER_TICK, saved_timer_vector);
  vector_set(static_cast<uint8_t>(PIC_VECTOR_BASE + settings.irq), saved_uart_vector);
  port_out(PIC_IMR, port_in(PIC_IMR) | irq_bit());
  port_out(PIC_COMMAND, OCW2_EOI);
  interrupts_enable();
}

// While DLAB is set, offset 0 is the divisor latch, not the received byte: uart_isr must not run in
// between, so the interrupts stay off for these accesses whoever calls.
void set_divisor() {
  uint16_t flags = flags_save();
  interrupts_disable();
  uint8_t line_control = port_in(uart(UART_LCR));
  port_out(uart(UART_LCR), line_control | LCR_DLAB);
  port_out(uart(UART_DLL), settings.divisor);
  port_out(uart(UART_DLM), 0);
  port_out(uart(UART_LCR), line_control);
  flags_restore(flags);
}
