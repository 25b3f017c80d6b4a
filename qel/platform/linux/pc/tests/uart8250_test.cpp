#include "qel/platform/linux/pc/uart8250.h"

#include <gtest/gtest.h>

#include "qel/hardware/uart8250_registers.h"
#include "tests/support/scripted_peer.h"

namespace pc {
namespace {

class Uart8250Test : public ::testing::Test {
 protected:
  void set_divisor(uint8_t divisor) {
    uart.write(UART_LCR, 0x83, now);
    uart.write(0, divisor, now);
    uart.write(1, 0, now);
    uart.write(UART_LCR, 0x03, now);
  }
  void run_to(Micros time) {
    now = time;
    uart.advance(now);
    peer.advance(now, uart.incoming());
  }

  ScriptedPeer peer;
  Uart8250 uart{peer};
  Micros now = 0;
};

TEST_F(Uart8250Test, DivisorLatchShadowsRbrAndIerOnlyWhileDlabIsSet) {
  uart.write(UART_IER, 0x01, now);
  uart.write(UART_LCR, 0x83, now);
  uart.write(0, 0x02, now);
  uart.write(1, 0x00, now);
  EXPECT_EQ(uart.read(0), 0x02);
  EXPECT_EQ(uart.read(1), 0x00);
  uart.write(UART_LCR, 0x03, now);
  EXPECT_EQ(uart.read(UART_IER), 0x01);
  EXPECT_EQ(uart.divisor(), 2);
  EXPECT_EQ(uart.bit_rate(), 57600u);
}

TEST_F(Uart8250Test, ThrEmptyIsRaisedBySwitchingIerOnAndClearedByReadingIir) {
  uart.write(UART_IER, 0x02, now);
  EXPECT_EQ(uart.read(UART_IIR), 0x02);
  EXPECT_EQ(uart.read(UART_IIR), 0x01);  // reading it as the cause cleared it
  uart.write(UART_IER, 0x02, now);       // already on: no new indication
  EXPECT_EQ(uart.read(UART_IIR), 0x01);
  uart.write(UART_IER, 0x00, now);
  uart.write(UART_IER, 0x02, now);  // switched on again while THR is empty
  EXPECT_EQ(uart.read(UART_IIR), 0x02);
}

TEST_F(Uart8250Test, ThrEmptyIsRaisedWhenThrEmptiesAndClearedByWritingThr) {
  set_divisor(1);
  const Micros bit = bit_time(115200);
  const Micros frame = frame_time(115200);
  uart.write(UART_IER, 0x02, now);
  uart.read(UART_IIR);
  uart.write(UART_THR, 'a', now);  // stays in THR for a bit time before it moves on
  EXPECT_EQ(uart.read(UART_LSR) & 0x60, 0x00);
  EXPECT_EQ(uart.read(UART_IIR), 0x01);
  run_to(bit - 1);
  EXPECT_EQ(uart.read(UART_LSR) & 0x60, 0x00);
  run_to(bit);  // in the shift register: THR is empty again
  EXPECT_EQ(uart.read(UART_LSR) & 0x60, 0x20);
  EXPECT_EQ(uart.read(UART_IIR), 0x02);
  uart.write(UART_THR, 'b', now);  // waits in THR behind 'a'
  EXPECT_EQ(uart.read(UART_IIR), 0x01);
  EXPECT_EQ(uart.read(UART_LSR) & 0x60, 0x00);
  run_to(bit + frame);
  EXPECT_EQ(uart.read(UART_LSR) & 0x60, 0x20);  // 'b' shifting at once: THR empty, transmitter not
  EXPECT_EQ(uart.read(UART_IIR), 0x02);
  run_to(bit + 2 * frame);
  EXPECT_EQ(uart.read(UART_LSR) & 0x60, 0x60);
  ASSERT_EQ(peer.received().size(), 2u);
  EXPECT_EQ(peer.received()[0].time, bit + frame);
  EXPECT_EQ(peer.received()[1].byte, 'b');
  EXPECT_EQ(peer.received()[1].time, bit + 2 * frame);
  EXPECT_EQ(peer.received()[1].bit_rate, 115200u);
}

TEST_F(Uart8250Test, ReportsCausesInPriorityOrder) {
  set_divisor(1);
  uart.write(UART_IER, 0x07, now);  // line status, received data, THR empty
  peer.send_at(0, 'x', 115200);
  peer.send_at(0, 'y', 115200);
  run_to(0);
  run_to(2 * frame_time(115200));  // 'y' overran 'x'
  EXPECT_EQ(uart.read(UART_IIR), 0x06);
  EXPECT_EQ(uart.read(UART_LSR) & 0x03, 0x03);  // data ready and overrun; reading clears the overrun
  EXPECT_EQ(uart.read(UART_IIR), 0x04);
  EXPECT_EQ(uart.read(UART_RBR), 'y');
  EXPECT_EQ(uart.read(UART_IIR), 0x02);
  EXPECT_EQ(uart.read(UART_IIR), 0x01);
}

TEST_F(Uart8250Test, InterruptReachesTheBusOnlyWithOut2) {
  uart.write(UART_IER, 0x02, now);
  EXPECT_FALSE(uart.interrupt_line());
  uart.write(UART_MCR, 0x03, now);
  EXPECT_FALSE(uart.interrupt_line());
  uart.write(UART_MCR, 0x0B, now);
  EXPECT_TRUE(uart.interrupt_line());
}

TEST_F(Uart8250Test, PeerBytesArriveOneFrameAfterAnother) {
  set_divisor(12);
  peer.send_at(100, 'A', 9600);
  peer.send_at(100, 'B', 9600);
  run_to(100);
  EXPECT_EQ(uart.next_event(), 100 + frame_time(9600));
  run_to(100 + frame_time(9600));
  EXPECT_EQ(uart.read(UART_RBR), 'A');
  EXPECT_EQ(uart.next_event(), 100 + 2 * frame_time(9600));
  run_to(100 + 2 * frame_time(9600));
  EXPECT_EQ(uart.read(UART_LSR) & 0x01, 0x01);
  EXPECT_EQ(uart.read(UART_RBR), 'B');
  EXPECT_EQ(uart.read(UART_LSR) & 0x01, 0x00);
}

TEST_F(Uart8250Test, ByteAtAnotherRateArrivesWrong) {
  set_divisor(12);
  peer.send_at(0, 'Q', 19200);
  run_to(0);
  run_to(frame_time(19200));
  EXPECT_EQ(uart.read(UART_RBR), sampled_byte('Q', 19200, 9600));
  EXPECT_NE(sampled_byte('Q', 19200, 9600), 'Q');
}

TEST(SampledByteTest, SamplesTheMiddleOfEachReceiverBit) {
  struct Case {
    uint8_t byte;
    uint32_t sender_rate, receiver_rate;
    uint8_t received;
  };
  const Case cases[] = {
      {'Q', 9600, 9600, 'Q'},
      {0x00, 57600, 57600, 0x00},
      {0xFF, 57600, 57600, 0xFF},
      // Twice as fast: data bits 2, 4, 6, then the stop bit and idle line.
      {'Q', 19200, 9600, 0xFE},
      // Half as fast: the start bit, then each data bit twice.
      {'Q', 9600, 19200, 0x06},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sampled_byte(c.byte, c.sender_rate, c.receiver_rate), c.received)
        << int(c.byte) << " at " << c.sender_rate << " read at " << c.receiver_rate;
}

TEST(FrameTimeTest, TenBitTimes) {
  EXPECT_EQ(frame_time(9600), 1042u);
  EXPECT_EQ(frame_time(57600), 174u);
  EXPECT_EQ(frame_time(115200), 87u);
}

// Loopback as the 16550 data sheet describes its diagnostic mode, and as QEMU, Bochs and DOSBox
// show it (PROBE UART): the byte comes back to the receiver, not to the line, the line is not
// heard, MSR shows the outputs, and the interrupt does not reach the bus (OUT2 held inactive).
TEST_F(Uart8250Test, LoopbackSendsToItsOwnReceiverAndNotToTheLine) {
  set_divisor(1);
  uart.write(UART_IER, IER_ERBFI, now);
  uart.write(UART_MCR, MCR_LOOP | MCR_OUT2, now);
  peer.send_at(0, 'x', 115200);  // from the line: not heard
  uart.write(UART_THR, 0x5A, now);
  const Micros back = bit_time(115200) + frame_time(115200);
  run_to(back - 1);
  EXPECT_EQ(uart.read(UART_LSR) & LSR_DR, 0);
  run_to(back);
  EXPECT_EQ(uart.read(UART_LSR) & (LSR_DR | LSR_OE), LSR_DR);
  EXPECT_EQ(uart.read(UART_IIR), IIR_RDA);
  EXPECT_FALSE(uart.interrupt_line());
  EXPECT_EQ(uart.read(UART_RBR), 0x5A);
  EXPECT_TRUE(peer.received().empty());

  // A byte started in loopback stays in it; the next one, started after, goes to the line.
  uart.write(UART_THR, 'a', now);
  run_to(now + bit_time(115200));
  uart.write(UART_MCR, MCR_OUT2, now);
  uart.write(UART_THR, 'b', now);
  run_to(now + 2 * frame_time(115200));
  EXPECT_EQ(uart.read(UART_RBR), 'a');
  ASSERT_EQ(peer.received().size(), 1u);
  EXPECT_EQ(peer.received()[0].byte, 'b');
}

TEST_F(Uart8250Test, ModemStatusShowsTheModemOnlyOutsideLoopbackAndTheOutputsInIt) {
  struct Case {
    uint8_t modem_control;
    uint8_t status;
  };
  const Case cases[] = {
      {MCR_DTR | MCR_RTS | MCR_OUT2, MSR_CTS | MSR_DSR | MSR_DCD},  // the modem is there, whatever is set
      {0, MSR_CTS | MSR_DSR | MSR_DCD},
      {MCR_LOOP, 0},
      {MCR_LOOP | MCR_RTS, MSR_CTS},
      {MCR_LOOP | MCR_DTR, MSR_DSR},
      {MCR_LOOP | MCR_OUT1, MSR_RI},
      {MCR_LOOP | MCR_OUT2, MSR_DCD},
      {MCR_LOOP | MCR_DTR | MCR_RTS | MCR_OUT1 | MCR_OUT2, 0xF0},
  };
  for (const Case& c : cases) {
    uart.write(UART_MCR, c.modem_control, now);
    EXPECT_EQ(uart.read(UART_MSR), c.status) << "MCR " << int(c.modem_control);
  }
}

}  // namespace
}  // namespace pc
