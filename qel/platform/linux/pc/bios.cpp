#include "qel/platform/linux/pc/bios.h"

#include "qel/hardware/bios_vectors.h"
#include "qel/hardware/keyboard_controller_ports.h"
#include "qel/platform/linux/pc/emulated_pc.h"

namespace pc {

namespace {

const uint8_t ctrl_make = 0x1D;
const uint8_t alt_make = 0x38;
const uint8_t delete_make = 0x53;
const uint8_t scroll_lock_make = 0x46;  // Break, with Ctrl
const uint8_t extended_prefix = 0xE0;
const uint8_t break_bit = 0x80;

// Characters of the scan codes 0x00 to 0x39 without Shift; 0 where a key has none.
const char unshifted[] =
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 ";

}  // namespace

Bios::Bios(EmulatedPc& pc) : pc_(pc) {
  for (int number = 0; number < 256; ++number) {
    FarPointer entry = unclaimed_entry(static_cast<uint8_t>(number));
    pc_.set_vector(static_cast<uint8_t>(number), entry);
    pc_.place_code(entry, [this, number] { unclaimed_interrupt(static_cast<uint8_t>(number)); });
  }
  pc_.set_vector(VECTOR_TIMER, timer_entry);
  pc_.place_code(timer_entry, [this] { timer_interrupt(); });
  pc_.set_vector(VECTOR_KEYBOARD, keyboard_entry);
  pc_.place_code(keyboard_entry, [this] { keyboard_interrupt(); });
  pc_.set_vector(VECTOR_USER_TICK, tick_hook_entry);
  pc_.place_code(tick_hook_entry, [this] { ++tick_hook_calls_; });
}

FarPointer Bios::unclaimed_entry(uint8_t number) { return {0xF000, static_cast<uint16_t>(0xE000 + number * 8)}; }

void Bios::timer_interrupt() {
  ++ticks_;
  pc_.call_handler(pc_.vector(VECTOR_USER_TICK));
  pc_.out(PIC_COMMAND, OCW2_EOI);
}

void Bios::keyboard_interrupt() {
  take_scan_code(pc_.in(KBC_DATA));
  pc_.out(PIC_COMMAND, OCW2_EOI);
}

void Bios::unclaimed_interrupt(uint8_t number) {
  ++unclaimed_interrupts_;
  bool hardware = number >= PIC_VECTOR_BASE && number < PIC_VECTOR_BASE + 8;
  if (hardware) pc_.out(PIC_COMMAND, OCW2_EOI);
}

void Bios::take_scan_code(uint8_t code) {
  if (code == extended_prefix) return;
  bool released = (code & break_bit) != 0;
  uint8_t key = code & static_cast<uint8_t>(~break_bit);
  if (key == ctrl_make) ctrl_down_ = !released;
  if (key == alt_make) alt_down_ = !released;
  if (released || key == ctrl_make || key == alt_make) return;
  if (ctrl_down_ && alt_down_ && key == delete_make) {
    reboot_requested_ = true;
    return;
  }
  if (ctrl_down_ && key == scroll_lock_make) {
    ++breaks_;  // int 1Bh
    store_key(0x0000);
    return;
  }
  uint8_t character = key < sizeof unshifted - 1 ? static_cast<uint8_t>(unshifted[key]) : 0;
  if (ctrl_down_ && character >= 'a' && character <= 'z') character &= 0x1F;
  store_key(static_cast<uint16_t>(key << 8 | character));
}

void Bios::store_key(uint16_t key) {
  if (key_buffer_.size() < key_buffer_capacity) key_buffer_.push_back(key);
}

}  // namespace pc
