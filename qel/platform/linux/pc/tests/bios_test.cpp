#include "qel/hardware/bios_vectors.h"
#include "qel/platform/linux/pc/bios.h"

#include <gtest/gtest.h>

#include "qel/hardware/uart8250_registers.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "tests/support/scripted_peer.h"

namespace pc {
namespace {

const uint16_t com2 = 0x2F8;  // the UART of the default configuration

class BiosTest : public ::testing::Test {
 protected:
  void type_and_wait(std::initializer_list<uint8_t> codes) {
    pc.keyboard().type(codes);
    pc.idle_until(pc.now() + 20'000);
  }

  VirtualClock clock;
  ScriptedPeer peer;
  EmulatedPc pc{clock, peer};
};

TEST_F(BiosTest, VectorTableHoldsADistinctEntryForEveryVector) {
  EXPECT_EQ(pc.vector(VECTOR_TIMER), Bios::timer_entry);
  EXPECT_EQ(pc.vector(VECTOR_KEYBOARD), Bios::keyboard_entry);
  EXPECT_EQ(pc.vector(VECTOR_USER_TICK), Bios::tick_hook_entry);
  EXPECT_EQ(pc.vector(0x0B), Bios::unclaimed_entry(0x0B));
  EXPECT_NE(pc.vector(0x0B), pc.vector(0x0A));
}

TEST_F(BiosTest, KeyboardHandlerFillsTheKeyBuffer) {
  type_and_wait({0x1E, 0x9E, 0x1C, 0x9C});  // a, Enter
  EXPECT_EQ(pc.bios().key_buffer(), (std::vector<uint16_t>{0x1E61, 0x1C0D}));
}

TEST_F(BiosTest, ControlKeysDoWhatTheyDoOnAPc) {
  type_and_wait({0x1D, 0x2E, 0xAE, 0x9D});  // Ctrl-C
  EXPECT_EQ(pc.bios().key_buffer(), std::vector<uint16_t>{0x2E03});
  type_and_wait({0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D});  // Ctrl-Break
  EXPECT_EQ(pc.bios().breaks(), 1u);
  EXPECT_FALSE(pc.bios().reboot_requested());
  type_and_wait({0x1D, 0x38, 0x53, 0xD3, 0xB8, 0x9D});  // Ctrl-Alt-Del
  EXPECT_TRUE(pc.bios().reboot_requested());
}

TEST_F(BiosTest, UnclaimedHardwareInterruptIsAcknowledged) {
  pc.out(com2 + UART_IER, IER_ETBEI);  // pending at once
  pc.out(com2 + UART_MCR, MCR_OUT2);
  pc.out(PIC_IMR, 0x00);
  pc.wait_here();
  EXPECT_EQ(pc.bios().unclaimed_interrupts(), 1u);
  EXPECT_EQ(pc.pic().in_service(), 0);
}

}  // namespace
}  // namespace pc
