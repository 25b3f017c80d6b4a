#include "qel/platform/linux/pc/keyboard_controller.h"

#include "qel/hardware/keyboard_controller_ports.h"

namespace pc {

void KeyboardController::type(std::initializer_list<uint8_t> scan_codes) {
  waiting_.insert(waiting_.end(), scan_codes);
}

uint8_t KeyboardController::read(uint16_t port, Micros now) {
  if (port == KBC_STATUS) return KBC_STATUS_SYS | KBC_STATUS_INH | (output_full_ ? KBC_STATUS_OBF : 0);
  if (output_full_) next_load_ = now + scan_code_interval;
  output_full_ = false;
  return output_;
}

void KeyboardController::advance(Micros now) {
  if (output_full_ || waiting_.empty() || now < next_load_) return;
  output_ = waiting_.front();
  waiting_.pop_front();
  output_full_ = true;
}

Micros KeyboardController::next_event() const { return output_full_ || waiting_.empty() ? never : next_load_; }

}  // namespace pc
