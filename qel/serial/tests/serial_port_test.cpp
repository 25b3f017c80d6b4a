#include "qel/serial/serial_port.h"

#include "qel/platform/machine.h"
#include "qel/serial/tests/serial_machine.h"

namespace {

using pc::PortAccess;

const FarPointer resident_uart_handler{0x0C00, 0x0040};
const FarPointer resident_tick_handler{0x0C00, 0x0080};

class SerialPortTest : public SerialMachine {};

TEST_F(SerialPortTest, OpenWithTheDefaultsTakesComTwoOver) {
  serial_open();
  EXPECT_EQ(vector_get(0x0B), uart_isr_entry());
  EXPECT_EQ(vector_get(0x1C), timer_tick_isr_entry());
  EXPECT_EQ(pc_.pic().mask() & 0x08, 0);
  EXPECT_EQ(pc_.uart().bit_rate(), 57600u);
  EXPECT_EQ(pc_.uart().divisor(), 2);
  EXPECT_EQ(pc_.uart().interrupt_enable(), 0x03);
  EXPECT_EQ(pc_.uart().line_control(), 0x03);
  EXPECT_EQ(pc_.uart().modem_control(), 0x0B);
  EXPECT_EQ(pc_.uart().fifo_control(), 0x00);
  EXPECT_TRUE(pc_.interrupts_enabled());
}

TEST_F(SerialPortTest, OpenAccessesThePortsInItsOrderWithInterruptsOff) {
  serial_open();
  const std::vector<PortAccess> expected = {
      {PortAccess::in, 0x2F8, 0x00, 0, false},                                            // RBR, thrown away
      {PortAccess::out, 0x2F9, 0x03, 0, false},                                           // IER
      {PortAccess::in, 0x2F9, 0x03, 0, false},  {PortAccess::in, 0x2FA, 0x02, 0, false},  // IIR: THR empty, now cleared
      {PortAccess::out, 0x2FA, 0x00, 0, false},                                           // FCR
      {PortAccess::in, 0x2FB, 0x03, 0, false},                                            // set_divisor
      {PortAccess::out, 0x2FB, 0x83, 0, false}, {PortAccess::out, 0x2F8, 0x02, 0, false},
      {PortAccess::out, 0x2F9, 0x00, 0, false}, {PortAccess::out, 0x2FB, 0x03, 0, false},
      {PortAccess::out, 0x2FB, 0x03, 0, false},                                           // LCR 8N1
      {PortAccess::out, 0x2FC, 0x0B, 0, false},                                           // MCR
      {PortAccess::in, 0x2FC, 0x0B, 0, false},  {PortAccess::in, 0x2FD, 0x60, 0, false},  // LSR
      {PortAccess::in, 0x2FE, 0xB0, 0, false},                                            // MSR
      {PortAccess::in, 0x21, 0xB8, 0, false},   {PortAccess::out, 0x21, 0xB0, 0, false},
      {PortAccess::out, 0x20, 0x20, 0, false},
  };
  std::vector<PortAccess> trace = take_trace();
  EXPECT_EQ(trace, expected);
  for (const PortAccess& access : trace) EXPECT_FALSE(access.interrupts_enabled);
}

TEST_F(SerialPortTest, CloseRestoresBothVectorsAndMasksTheLineWithoutTouchingTheUart) {
  vector_set(0x0B, resident_uart_handler);
  vector_set(0x1C, resident_tick_handler);
  port_out(0x21, 0x00);  // the line was open before we came
  serial_open();
  take_trace();
  serial_close();
  EXPECT_EQ(vector_get(0x0B), resident_uart_handler);
  EXPECT_EQ(vector_get(0x1C), resident_tick_handler);
  EXPECT_EQ(pc_.pic().mask(), 0x08);
  EXPECT_TRUE(pc_.interrupts_enabled());
  const std::vector<PortAccess> expected = {
      {PortAccess::in, 0x21, 0x00, 0, false},
      {PortAccess::out, 0x21, 0x08, 0, false},
      {PortAccess::out, 0x20, 0x20, 0, false},
  };
  EXPECT_EQ(take_trace(), expected);
  EXPECT_EQ(pc_.uart().interrupt_enable(), 0x03);
  EXPECT_EQ(pc_.uart().modem_control(), 0x0B);
}

TEST(SerialPortIrqTest, EachLineUsesVectorEightPlusItsNumber) {
  for (uint8_t irq : {2, 3, 4, 5, 7}) {
    SCOPED_TRACE(int(irq));
    pc::VirtualClock clock;
    pc::ScriptedPeer peer;
    pc::EmulatedPc machine(clock, peer, traced_pc(irq));
    pc::ActivePc active(machine);
    reset_serial_state();
    settings.irq = irq;
    uint8_t vector = static_cast<uint8_t>(8 + irq);
    FarPointer before = vector_get(vector);
    uint8_t other_lines = machine.pic().mask() & static_cast<uint8_t>(~(1 << irq));

    serial_open();
    EXPECT_EQ(vector_get(vector), uart_isr_entry());
    EXPECT_EQ(machine.pic().mask(), other_lines);
    serial_close();
    EXPECT_EQ(vector_get(vector), before);
    EXPECT_EQ(machine.pic().mask(), other_lines | (1 << irq));
  }
}

TEST_F(SerialPortTest, SetDivisorLeavesTheLineControlAsItFoundIt) {
  struct Case {
    uint8_t line_control;
    uint8_t divisor;
  };
  for (Case c : {Case{0x03, 6}, Case{0x1B, 12}, Case{0x07, 1}, Case{0x00, 2}}) {
    SCOPED_TRACE(int(c.line_control));
    port_out(0x2FB, c.line_control);
    settings.divisor = c.divisor;
    set_divisor();
    EXPECT_EQ(pc_.uart().line_control(), c.line_control);
    EXPECT_EQ(pc_.uart().divisor(), c.divisor);
  }
}

TEST_F(SerialPortTest, SetDivisorKeepsTheUartInterruptOutWhileTheLatchIsOpen) {
  serial_open();
  take_trace();
  // The handshake switches rates with interrupts on.
  for (uint8_t divisor : {6, 12, 2}) {
    settings.divisor = divisor;
    set_divisor();
    EXPECT_TRUE(pc_.interrupts_enabled());
  }
  bool latch_open = false;
  for (const PortAccess& access : take_trace()) {
    if (access.port == 0x2FB && access.direction == PortAccess::out) latch_open = (access.value & 0x80) != 0;
    if (latch_open) {
      EXPECT_FALSE(access.interrupts_enabled);
    }
  }
  pc_.disable_interrupts();
  set_divisor();
  EXPECT_FALSE(pc_.interrupts_enabled());  // as found
}

}  // namespace
