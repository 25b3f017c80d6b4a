#include "qel/platform/linux/pc/keyboard_controller.h"

namespace pc {

namespace {

const uint8_t status_output_full = 0x01;
const uint8_t status_idle = 0x14;  // system flag set, keyboard not inhibited

}  // namespace

void KeyboardController::type(std::initializer_list<uint8_t> scan_codes) {
  waiting_.insert(waiting_.end(), scan_codes);
}

uint8_t KeyboardController::read(uint16_t port, Micros now) {
  if (port == status_port) return status_idle | (output_full_ ? status_output_full : 0);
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
