// PROBE.EXE: a small MS-DOS program on the platform layer that the DOSBox tests use to check the
// layer itself and the state a program leaves behind.
//   PROBE ARGS ...   prints each argument in brackets, exit status the argument count
//   PROBE STATE      prints vectors 09h, 0Bh, 0Ch and 1Ch, the interrupt mask and the settings
//                    registers of the UARTs at 3F8h and 2F8h (IER, LCR, MCR, divisor latch)
//   PROBE KEYS text  puts the characters into the BIOS keyboard buffer, as if typed
//   PROBE SCREEN     draws with the console layer and reports what the video memory then holds
//   PROBE COUNT n    prints how many cells of the screen hold the character with code n
//   PROBE SERIAL     on COM2 at 115200 bit/s, driven by interrupts: sends "HELLO" and prints the
//                    reply line, exit status 0 when one came within two seconds; the UART's
//                    settings are put back
//   PROBE UART       on COM2, measures what a machine's UART and interrupt controller do where an
//                    emulation may simplify (see measure_uart); the UART's settings are put back
#include <stdint.h>

#include "qel/hardware/bios_vectors.h"
#include "qel/hardware/pic8259_registers.h"
#include "qel/hardware/uart8250_registers.h"
#include "qel/platform/console.h"
#include "qel/platform/dos/dos_services.h"
#include "qel/platform/dos/far_memory.h"
#include "qel/platform/dos/interrupt_calls.h"
#include "qel/platform/machine.h"

namespace {

const uint16_t uart_base = 0x2F8;
const uint8_t uart_vector = PIC_VECTOR_BASE + 3;
const uint8_t com1_vector = PIC_VECTOR_BASE + 4;
const uint8_t uart_irq_bit = 1 << 3;
const uint8_t irq7_vector = PIC_VECTOR_BASE + 7;
const uint8_t irq7_bit = 1 << 7;
const uint8_t timer_vector = VECTOR_USER_TICK;
const uint8_t keyboard_vector = VECTOR_KEYBOARD;
const uint16_t reply_ticks = 36;

volatile uint16_t ticks;
volatile uint8_t received[64];
volatile uint8_t received_count;
volatile uint8_t uart_interrupts;
volatile uint8_t irq7_interrupts;
FarPointer previous_timer;

void print(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  dos_write(STANDARD_OUTPUT, text, length);
}

void print_hex(uint16_t value, uint8_t digits) {
  char text[5];
  for (uint8_t i = 0; i < digits; ++i) {
    const uint8_t nibble = (value >> (4 * (digits - 1 - i))) & 0xF;
    text[i] = static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
  }
  text[digits] = '\0';
  print(text);
}

void print_vector(const char* name, uint8_t number) {
  const FarPointer vector = vector_get(number);
  print(name);
  print_hex(vector.segment, 4);
  print(":");
  print_hex(vector.offset, 4);
  print("\r\n");
}

bool same_word(const char* a, const char* b) {
  while (*a != '\0' && (*a | 0x20) == (*b | 0x20)) {
    ++a;
    ++b;
  }
  return *a == '\0' && *b == '\0';
}

int show_arguments(int argc, char* argv[]) {
  for (int i = 2; i < argc; ++i) {
    print("[");
    print(argv[i]);
    print("]\r\n");
  }
  return argc - 2;
}

// The registers of a UART that hold settings; none of them changes when read.
struct UartSettings {
  uint8_t interrupt_enable;
  uint8_t line_control;
  uint8_t modem_control;
  uint16_t divisor;
};

// With DLAB set, offsets 0 and 1 are the divisor latch: no interrupt may use them meanwhile.
UartSettings read_uart_settings(uint16_t base) {
  UartSettings settings;
  const uint16_t flags = flags_save();
  interrupts_disable();
  settings.interrupt_enable = port_in(base + UART_IER);
  settings.line_control = port_in(base + UART_LCR);
  settings.modem_control = port_in(base + UART_MCR);
  port_out(base + UART_LCR, settings.line_control | LCR_DLAB);
  settings.divisor = static_cast<uint16_t>(port_in(base + UART_DLM) << 8 | port_in(base + UART_DLL));
  port_out(base + UART_LCR, settings.line_control);
  flags_restore(flags);
  return settings;
}

void write_uart_settings(uint16_t base, const UartSettings& settings) {
  const uint16_t flags = flags_save();
  interrupts_disable();
  port_out(base + UART_LCR, LCR_DLAB);
  port_out(base + UART_DLL, static_cast<uint8_t>(settings.divisor));
  port_out(base + UART_DLM, static_cast<uint8_t>(settings.divisor >> 8));
  port_out(base + UART_LCR, settings.line_control);
  port_out(base + UART_MCR, settings.modem_control);
  port_out(base + UART_IER, settings.interrupt_enable);
  flags_restore(flags);
}

// "COM1=IER:03 LCR:03 MCR:0B DL:0001"
void print_uart(const char* name, uint16_t base) {
  const UartSettings settings = read_uart_settings(base);
  print(name);
  print("IER:");
  print_hex(settings.interrupt_enable, 2);
  print(" LCR:");
  print_hex(settings.line_control, 2);
  print(" MCR:");
  print_hex(settings.modem_control, 2);
  print(" DL:");
  print_hex(settings.divisor, 4);
  print("\r\n");
}

int show_state() {
  print_vector("INT09=", keyboard_vector);
  print_vector("INT0B=", uart_vector);
  print_vector("INT0C=", com1_vector);
  print_vector("INT1C=", timer_vector);
  print("MASK=");
  print_hex(port_in(PIC_IMR), 2);
  print("\r\n");
  print_uart("COM1=", 0x3F8);
  print_uart("COM2=", uart_base);
  return 0;
}

int type_keys(int argc, char* argv[]) {
  for (int i = 2; i < argc; ++i) {
    for (const char* key = argv[i]; *key != '\0'; ++key) {
      Registers registers{};
      registers.ax = 0x0500;  // store a keystroke; no scan code needed by the readers
      registers.cx = static_cast<uint8_t>(*key);
      interrupt_16h(&registers);
    }
  }
  return 0;
}

const uint16_t colour_text_segment = 0xB800;
const uint8_t screen_columns = 80;
const uint16_t screen_cells = 80 * 25;

// "c,r=xA.." : the character and attribute of `count` cells from column c, row r (from 1).
void print_cells(uint8_t column, uint8_t row, uint8_t count) {
  char place[8] = {static_cast<char>('0' + column / 10),
                   static_cast<char>('0' + column % 10),
                   ',',
                   static_cast<char>('0' + row / 10),
                   static_cast<char>('0' + row % 10),
                   '=',
                   '\0'};
  print(place);
  const uint16_t first = static_cast<uint16_t>(((row - 1) * screen_columns + (column - 1)) * 2);
  for (uint8_t i = 0; i < count; ++i) {
    const char character[2] = {static_cast<char>(far_peek_byte(colour_text_segment, first + 2 * i)), '\0'};
    print(character);
    print_hex(far_peek_byte(colour_text_segment, first + 2 * i + 1), 2);
    print(" ");
  }
  print("\r\n");
}

uint16_t cursor_shape() {
  Registers registers{};
  registers.ax = 0x0300;
  interrupt_10h(&registers);
  return registers.cx;
}

int draw_on_screen() {
  console_set_attribute(0x1E);
  console_set_background(0);  // keeps the yellow foreground
  console_clear_screen();
  console_set_cursor(20, 1);
  console_set_attribute(0x5B);
  console_write("Vel");
  console_set_cursor(79, 2);
  console_set_attribute(0x4F);
  console_write("WRAP");  // two cells on row 2, two on row 3
  console_hide_cursor();
  const uint16_t hidden = cursor_shape();
  console_normal_cursor();
  const uint16_t normal = cursor_shape();
  print_cells(19, 1, 5);
  print_cells(79, 2, 2);
  print_cells(1, 3, 2);
  print("HIDDEN=");
  print_hex(hidden, 4);
  print(" NORMAL=");
  print_hex(normal, 4);
  print("\r\n");
  console_restore_mode();
  print_cells(20, 1, 1);
  return 0;
}

int count_cells(int argc, char* argv[]) {
  uint8_t wanted = 0;
  for (const char* digit = argc >= 3 ? argv[2] : ""; *digit >= '0' && *digit <= '9'; ++digit) {
    wanted = static_cast<uint8_t>(wanted * 10 + (*digit - '0'));
  }
  uint16_t count = 0;
  for (uint16_t cell = 0; cell < screen_cells; ++cell) {
    if (far_peek_byte(colour_text_segment, static_cast<uint16_t>(cell * 2)) == wanted) ++count;
  }
  print_hex(count, 4);
  print("\r\n");
  return 0;
}

void send(const char* text) {
  for (; *text != '\0'; ++text) {
    while ((port_in(uart_base + UART_LSR) & LSR_THRE) == 0) {
    }
    port_out(uart_base + UART_THR, static_cast<uint8_t>(*text));
  }
}

bool reply_complete() { return received_count > 0 && received[received_count - 1] == '\n'; }

int talk_over_serial() {
  const UartSettings previous_settings = read_uart_settings(uart_base);
  interrupts_disable();
  const FarPointer previous_uart = vector_get(uart_vector);
  previous_timer = vector_get(timer_vector);
  vector_set(uart_vector, uart_isr_entry());
  vector_set(timer_vector, timer_tick_isr_entry());
  port_out(uart_base + UART_LCR, LCR_DLAB);
  port_out(uart_base + UART_DLL, 1);
  port_out(uart_base + UART_DLM, 0);
  port_out(uart_base + UART_LCR, LCR_WLS0 | LCR_WLS1);
  port_out(uart_base + UART_IER, IER_ERBFI);
  port_out(uart_base + UART_MCR, MCR_DTR | MCR_RTS | MCR_OUT2);
  port_in(uart_base + UART_RBR);
  port_out(PIC_IMR, port_in(PIC_IMR) & ~uart_irq_bit);
  interrupts_enable();

  send("HELLO");
  ticks = 0;
  while (!reply_complete() && ticks < reply_ticks) {
  }

  interrupts_disable();
  port_out(uart_base + UART_IER, 0);
  port_out(PIC_IMR, port_in(PIC_IMR) | uart_irq_bit);
  write_uart_settings(uart_base, previous_settings);
  vector_set(uart_vector, previous_uart);
  vector_set(timer_vector, previous_timer);
  interrupts_enable();

  for (uint8_t i = 0; i < received_count; ++i) {
    const char text[2] = {static_cast<char>(received[i]), '\0'};
    print(text);
  }
  return reply_complete() ? 0 : 1;
}

void print_field(const char* name, uint16_t value, uint8_t digits) {
  print(name);
  print_hex(value, digits);
  print("\r\n");
}

uint16_t bios_ticks() { return far_peek_word(0x40, 0x6C); }

// Waits until all the bits are set in the port's value or the BIOS ticks have passed; the value.
uint8_t wait_for_bits(uint16_t port, uint8_t bits, uint16_t ticks) {
  const uint16_t start = bios_ticks();
  uint8_t value = port_in(port);
  while ((value & bits) != bits && static_cast<uint16_t>(bios_ticks() - start) < ticks) value = port_in(port);
  return value;
}

// What a UART and the interrupt controller do where an emulated PC may simplify, each as a line:
//   THR_LSR     LSR read right after a byte was written to the idle transmitter
//   PACE        BIOS ticks that 192 bytes take at 9600 bit/s (200 ms on a wire: 3 or 4 ticks)
//   FIFO_IIR    IIR after FCR has switched FIFOs on (C1 on a 16550A), NOFIFO_IIR after off again
//   MSR         the modem status inputs with DTR, RTS and OUT2 on, outside loopback
//   LOOP_MSR    MSR in loopback with every modem control output on (F0 where loopback is there)
//   LOOP_LSR    LSR and LOOP_RBR the byte, after 5Ah was sent in loopback
//   IRQ3, IRQ7  interrupts taken when the UART's request went up and down again (enabling the
//               THRE interrupt, then reading IIR) while the processor had interrupts off: on a
//               real 8259 the request was gone before its acknowledge, which gives IRQ 7
int measure_uart() {
  const UartSettings previous = read_uart_settings(uart_base);
  write_uart_settings(uart_base, {0, LCR_WLS0 | LCR_WLS1, MCR_DTR | MCR_RTS | MCR_OUT2, 12});
  port_out(uart_base + UART_FCR, 0);
  port_in(uart_base + UART_RBR);
  port_in(uart_base + UART_LSR);
  const uint16_t lsr = uart_base + UART_LSR;

  wait_for_bits(lsr, LSR_TEMT, 18);
  port_out(uart_base + UART_THR, 'U');
  print_field("THR_LSR=", port_in(lsr), 2);
  wait_for_bits(lsr, LSR_TEMT, 18);
  const uint16_t start = bios_ticks();
  for (uint8_t i = 0; i < 192; ++i) {
    wait_for_bits(lsr, LSR_THRE, 18);
    port_out(uart_base + UART_THR, 'U');
  }
  wait_for_bits(lsr, LSR_TEMT, 18);
  print_field("PACE=", static_cast<uint16_t>(bios_ticks() - start), 4);

  port_out(uart_base + UART_FCR, FCR_FIFO_ENABLE | FCR_RCVR_RESET | FCR_XMIT_RESET);
  print_field("FIFO_IIR=", port_in(uart_base + UART_IIR), 2);
  port_out(uart_base + UART_FCR, 0);
  print_field("NOFIFO_IIR=", port_in(uart_base + UART_IIR), 2);

  print_field("MSR=", port_in(uart_base + UART_MSR), 2);
  port_out(uart_base + UART_MCR, MCR_LOOP | MCR_DTR | MCR_RTS | MCR_OUT1 | MCR_OUT2);
  port_in(uart_base + UART_MSR);  // the change bits from switching over
  print_field("LOOP_MSR=", port_in(uart_base + UART_MSR), 2);
  port_in(uart_base + UART_RBR);
  port_out(uart_base + UART_THR, 0x5A);
  print_field("LOOP_LSR=", wait_for_bits(lsr, LSR_DR, 2), 2);
  print_field("LOOP_RBR=", port_in(uart_base + UART_RBR), 2);
  port_out(uart_base + UART_MCR, MCR_DTR | MCR_RTS | MCR_OUT2);

  interrupts_disable();
  const FarPointer previous_uart = vector_get(uart_vector);
  const FarPointer previous_irq7 = vector_get(irq7_vector);
  vector_set(uart_vector, uart_isr_entry());
  vector_set(irq7_vector, keyboard_isr_entry());
  const uint8_t mask = port_in(PIC_IMR);
  port_out(PIC_IMR, mask & static_cast<uint8_t>(~(uart_irq_bit | irq7_bit)));
  uart_interrupts = 0;
  irq7_interrupts = 0;
  port_out(uart_base + UART_IER, IER_ETBEI);  // the holding register is empty: the request goes up
  port_in(uart_base + UART_IIR);              // identified, the interrupt is over: the request goes down
  port_out(uart_base + UART_IER, 0);
  interrupts_enable();
  const uint16_t waited = bios_ticks();
  while (static_cast<uint16_t>(bios_ticks() - waited) < 2) {
  }
  interrupts_disable();
  port_out(PIC_IMR, mask);
  vector_set(uart_vector, previous_uart);
  vector_set(irq7_vector, previous_irq7);
  interrupts_enable();
  print_field("IRQ3=", uart_interrupts, 2);
  print_field("IRQ7=", irq7_interrupts, 2);

  write_uart_settings(uart_base, previous);
  return 0;
}

}  // namespace

extern "C" void uart_isr() {
  uart_interrupts = uart_interrupts + 1;
  while ((port_in(uart_base + UART_LSR) & LSR_DR) != 0) {
    const uint8_t byte = port_in(uart_base + UART_RBR);
    if (received_count < sizeof received) received[received_count++] = byte;
  }
  port_out(PIC_COMMAND, OCW2_EOI);
}

extern "C" void timer_tick_isr() {
  ticks = ticks + 1;
  call_interrupt_handler(previous_timer);
}

// PROBE UART points vector 0Fh (IRQ 7) here. A spurious IRQ 7 is not in service and takes no end of
// interrupt; a real one does.
extern "C" void keyboard_isr() {
  irq7_interrupts = irq7_interrupts + 1;
  port_out(PIC_COMMAND, OCW3_READ_ISR);
  if (port_in(PIC_COMMAND) & irq7_bit) port_out(PIC_COMMAND, OCW2_EOI);
}

int main(int argc, char* argv[]) {
  if (argc >= 2 && same_word(argv[1], "ARGS")) return show_arguments(argc, argv);
  if (argc >= 2 && same_word(argv[1], "STATE")) return show_state();
  if (argc >= 2 && same_word(argv[1], "KEYS")) return type_keys(argc, argv);
  if (argc >= 2 && same_word(argv[1], "SCREEN")) return draw_on_screen();
  if (argc >= 2 && same_word(argv[1], "COUNT")) return count_cells(argc, argv);
  if (argc >= 2 && same_word(argv[1], "SERIAL")) return talk_over_serial();
  if (argc >= 2 && same_word(argv[1], "UART")) return measure_uart();
  print("PROBE ARGS|STATE|KEYS|SCREEN|COUNT|SERIAL|UART\r\n");
  return 255;
}
