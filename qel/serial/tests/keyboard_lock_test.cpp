#include "qel/serial/keyboard_lock.h"

#include "qel/platform/machine.h"
#include "qel/serial/serial_port.h"
#include "qel/serial/tests/serial_machine.h"

namespace {

class KeyboardLockTest : public SerialMachine {
 protected:
  void type_and_wait(std::initializer_list<uint8_t> codes) {
    pc_.keyboard().type(codes);
    pc_.idle_until(pc_.now() + 50'000);
  }
};

TEST_F(KeyboardLockTest, KeysTypedDuringTheLockHaveNoEffectNowOrLater) {
  FarPointer bios_keyboard = vector_get(0x09);
  keyboard_lock();
  serial_open();
  type_and_wait({0x1D, 0x2E, 0xAE, 0x9D});              // Ctrl-C
  type_and_wait({0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D});  // Ctrl-Break
  type_and_wait({0x1D, 0x38, 0x53, 0xD3, 0xB8, 0x9D});  // Ctrl-Alt-Del
  type_and_wait({0x1E, 0x9E});                          // a
  serial_close();
  keyboard_unlock();
  EXPECT_EQ(vector_get(0x09), bios_keyboard);
  pc_.idle_until(pc_.now() + 100'000);
  EXPECT_TRUE(pc_.bios().key_buffer().empty());
  EXPECT_EQ(pc_.bios().breaks(), 0u);
  EXPECT_FALSE(pc_.bios().reboot_requested());
  EXPECT_EQ(pc_.pic().in_service(), 0);

  type_and_wait({0x1E, 0x9E});  // the BIOS has the keyboard again
  EXPECT_EQ(pc_.bios().key_buffer(), std::vector<uint16_t>{0x1E61});
}

TEST_F(KeyboardLockTest, UnlockPutsBackWhatLockFoundAndBothKeepTheFlags) {
  const FarPointer resident{0x0C00, 0x0100};
  vector_set(0x09, resident);
  pc_.disable_interrupts();
  keyboard_lock();
  EXPECT_EQ(vector_get(0x09), keyboard_isr_entry());
  EXPECT_FALSE(pc_.interrupts_enabled());
  pc_.enable_interrupts();
  keyboard_unlock();
  EXPECT_EQ(vector_get(0x09), resident);
  EXPECT_TRUE(pc_.interrupts_enabled());
}

}  // namespace
