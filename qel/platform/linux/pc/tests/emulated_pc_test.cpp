#include "qel/platform/linux/pc/emulated_pc.h"

#include <gtest/gtest.h>

#include "qel/hardware/uart8250_registers.h"
#include "tests/support/scripted_peer.h"

namespace pc {
namespace {

const FarPointer test_handler{0x2000, 0x0010};
const uint16_t com2 = 0x2F8;  // the UART of the default configuration

class EmulatedPcTest : public ::testing::Test {
 protected:
  PcConfig traced() {
    PcConfig config;
    config.trace_ports = true;
    return config;
  }

  VirtualClock clock;
  ScriptedPeer peer;
  EmulatedPc pc{clock, peer, traced()};
};

TEST_F(EmulatedPcTest, TimerTicksAtTheBiosRateAndCallsVector1Ch) {
  pc.idle_until(1'000'000);
  EXPECT_EQ(pc.bios().ticks(), 18u);  // 18.2 a second
  EXPECT_EQ(pc.bios().tick_hook_calls(), 18u);
  pc.idle_until(bios_tick_time(182));
  EXPECT_EQ(pc.bios().ticks(), 182u);
  EXPECT_EQ(bios_tick_time(182), 9'996'423u);  // 182 ticks of 54.925 ms
}

TEST_F(EmulatedPcTest, InterruptsWaitForTheInterruptFlag) {
  pc.disable_interrupts();
  pc.idle_until(500'000);
  EXPECT_EQ(pc.bios().ticks(), 0u);
  pc.enable_interrupts();
  pc.wait_here();
  EXPECT_EQ(pc.bios().ticks(), 1u);  // the missed ticks merged into one request
}

TEST_F(EmulatedPcTest, HandlerRunsWithInterruptsOffAndFlagsComeBack) {
  bool interrupts_during = true;
  pc.place_code(test_handler, [&] { interrupts_during = pc.interrupts_enabled(); });
  pc.call_handler(test_handler);
  EXPECT_FALSE(interrupts_during);
  EXPECT_TRUE(pc.interrupts_enabled());
  EXPECT_EQ(pc.flags() & FLAGS_INTERRUPT, FLAGS_INTERRUPT);
  pc.disable_interrupts();
  EXPECT_EQ(pc.flags() & FLAGS_INTERRUPT, 0);
  pc.set_flags(0x0202);
  EXPECT_TRUE(pc.interrupts_enabled());
}

TEST_F(EmulatedPcTest, CallToAnAddressWithoutCodeIsCounted) {
  pc.call_handler({0x3000, 0x0000});
  EXPECT_EQ(pc.stray_calls(), 1u);
}

TEST_F(EmulatedPcTest, UartInterruptRunsTheHandlerInItsVector) {
  std::vector<uint8_t> received;
  pc.place_code(test_handler, [&] {
    received.push_back(pc.in(com2 + UART_RBR));
    pc.out(PIC_COMMAND, OCW2_EOI);
  });
  pc.set_vector(PIC_VECTOR_BASE + 3, test_handler);
  pc.out(com2 + UART_IER, IER_ERBFI);
  pc.out(com2 + UART_MCR, MCR_OUT2);
  pc.out(PIC_IMR, pc.in(PIC_IMR) & ~0x08);
  peer.send_at(0, 'k', 9600);
  pc.idle_until(frame_time(9600) + 100);
  EXPECT_EQ(received, std::vector<uint8_t>{'k'});
}

TEST_F(EmulatedPcTest, CauseClearedByAnAccessAndBackWithinItRaisesANewRequest) {
  pc.disable_interrupts();
  pc.out(com2 + UART_LCR, LCR_DLAB | LCR_WLS0 | LCR_WLS1);  // divisor 1
  pc.out(com2 + UART_DLL, 0x01);
  pc.out(com2 + UART_DLM, 0x00);
  pc.out(com2 + UART_LCR, LCR_WLS0 | LCR_WLS1);
  pc.out(com2 + UART_IER, IER_ETBEI);
  pc.out(com2 + UART_MCR, MCR_OUT2);
  pc.out(com2 + UART_THR, 'a');
  const Micros a_done = pc.now() - 1 + frame_time(115200);
  pc.pic().acknowledge(3);  // take the request of the first edge out of the way
  pc.out(PIC_COMMAND, OCW2_EOI);
  while (pc.now() < a_done - 1) pc.in(0x2FF);  // the scratch register: an access that changes nothing
  pc.out(com2 + UART_THR, 'b');                // clears the cause; 'a' ends during this access and raises it again
  EXPECT_EQ(pc.pic().requests() & 0x08, 0x08);
}

TEST_F(EmulatedPcTest, TracesEveryPortAccessInOrder) {
  pc.out(0x2FB, 0x03);
  uint8_t line_control = pc.in(0x2FB);
  uint8_t nothing = pc.in(0x378);
  const PortTrace expected = {
      {PortAccess::out, 0x2FB, 0x03, 0, true},
      {PortAccess::in, 0x2FB, line_control, 0, true},
      {PortAccess::in, 0x378, nothing, 0, true},
  };
  EXPECT_EQ(pc.port_trace(), expected);
  EXPECT_EQ(nothing, 0xFF);
  EXPECT_EQ(pc.port_trace()[2].time, 2 * pc.config().port_access_cost);
}

TEST_F(EmulatedPcTest, UartAtAnotherBaseAddress) {
  ScriptedPeer other_peer;
  PcConfig config;
  config.uart_base = 0x3E8;
  config.uart_irq = 4;
  EmulatedPc other{clock, other_peer, config};
  other.out(0x3EB, 0x1B);
  EXPECT_EQ(other.uart().line_control(), 0x1B);
  EXPECT_EQ(other.in(0x2FB), 0xFF);
}

}  // namespace
}  // namespace pc
