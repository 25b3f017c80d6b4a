#include "qel/platform/linux/pc/emulated_pc.h"

#include <algorithm>

#include "qel/hardware/keyboard_controller_ports.h"

namespace pc {

namespace {

const int timer_irq = 0;
const uint16_t flags_always_set = 0x0002;

uint32_t address_key(FarPointer at) { return uint32_t{at.segment} << 16 | at.offset; }

}  // namespace

Micros bios_tick_time(uint64_t tick) { return tick * 65536 * 1'000'000 / 1'193'182; }

EmulatedPc::EmulatedPc(Clock& clock, LinePeer& peer, PcConfig config)
    : clock_(clock), peer_(peer), config_(config), uart_(peer), bios_(*this) {}

bool EmulatedPc::is_uart_port(uint16_t port) const { return port >= config_.uart_base && port < config_.uart_base + 8; }

uint8_t EmulatedPc::in(uint16_t port) {
  uint8_t value = 0xFF;  // nothing answers: the bus floats high
  if (is_uart_port(port))
    value = uart_.read(static_cast<uint8_t>(port - config_.uart_base));
  else if (port == PIC_COMMAND || port == PIC_IMR)
    value = pic_.read(port);
  else if (port == KBC_DATA || port == KBC_STATUS)
    value = keyboard_.read(port, now());
  trace(PortAccess::in, port, value);
  // The access may have cleared the UART's cause (an IIR or RBR read): the 8259 must see the line
  // drop now, or a cause that comes up again while time passes below would raise no new edge.
  update_interrupt_lines();
  spend(config_.port_access_cost, false);
  return value;
}

void EmulatedPc::out(uint16_t port, uint8_t value) {
  if (is_uart_port(port))
    uart_.write(static_cast<uint8_t>(port - config_.uart_base), value, now());
  else if (port == PIC_COMMAND || port == PIC_IMR)
    pic_.write(port, value);
  else if (port == KBC_DATA || port == KBC_STATUS)
    keyboard_.write(port, value);
  trace(PortAccess::out, port, value);
  update_interrupt_lines();  // a THR write clears the transmit cause, as a read of IIR can
  spend(config_.port_access_cost, false);
}

void EmulatedPc::trace(PortAccess::Direction direction, uint16_t port, uint8_t value) {
  if (config_.trace_ports) trace_.push_back({direction, port, value, now(), interrupt_flag_});
}

uint16_t EmulatedPc::flags() const { return flags_always_set | (interrupt_flag_ ? FLAGS_INTERRUPT : 0); }

void EmulatedPc::set_flags(uint16_t flags) { interrupt_flag_ = (flags & FLAGS_INTERRUPT) != 0; }

void EmulatedPc::place_code(FarPointer at, Code code) { code_[address_key(at)] = std::move(code); }

void EmulatedPc::call_handler(FarPointer handler) {
  bool interrupts_were_on = interrupt_flag_;
  interrupt_flag_ = false;
  auto code = code_.find(address_key(handler));
  if (code == code_.end())
    ++stray_calls_;
  else
    code->second();
  interrupt_flag_ = interrupts_were_on;  // iret
}

void EmulatedPc::wait_here() { spend(config_.wait_pass_cost, true); }

void EmulatedPc::idle_until(Micros until) {
  while (now() < until) wait_here();
}

void EmulatedPc::spend(Micros cost, bool waiting) {
  if (waiting)
    clock_.pause(cost, next_event());
  else
    clock_.spend(cost);
  run_devices(now());
  deliver_interrupts();
}

Micros EmulatedPc::next_event() const {
  return std::min({uart_.next_event(), keyboard_.next_event(), next_tick_time_});
}

void EmulatedPc::run_devices(Micros now) {
  // Event by event, so that what happens between two accesses happens in its own order.
  for (Micros at = next_event(); at <= now; at = next_event()) {
    uart_.advance(at);
    keyboard_.advance(at);
    if (next_tick_time_ <= at) {
      pic_.set_line(timer_irq, true);  // the timer's output pulses once per period
      pic_.set_line(timer_irq, false);
      next_tick_time_ = bios_tick_time(++next_tick_);
    }
    update_interrupt_lines();
  }
  uart_.advance(now);
  keyboard_.advance(now);
  peer_.advance(now, uart_.incoming());
  update_interrupt_lines();
}

void EmulatedPc::update_interrupt_lines() {
  pic_.set_line(config_.uart_irq, uart_.interrupt_line());
  pic_.set_line(KeyboardController::irq, keyboard_.interrupt_line());
}

void EmulatedPc::deliver_interrupts() {
  while (interrupt_flag_) {
    int irq = pic_.deliverable();
    if (irq == Pic8259::none) return;
    pic_.acknowledge(irq);
    call_handler(vectors_[PIC_VECTOR_BASE + irq]);
  }
}

}  // namespace pc
