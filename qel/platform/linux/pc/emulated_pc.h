// A small IBM PC for the program to run on: an 8250 UART with a peer on its line, the master 8259,
// the BIOS timer tick, the keyboard controller, the real-mode vector table and enough BIOS to fill it.
//
// Everything happens on the caller's thread. The program's code (the portable qel functions) calls
// in()/out()/wait_here() and friends, through the platform interface bound by ActivePc; each port
// access and each wait pass costs a fixed amount of machine time, the devices move on to the new time,
// and then, if the interrupt flag is on, every interrupt the 8259 lets through runs to completion
// before the call returns. Handlers are plain functions placed at far addresses; a vector that points
// at an address with no code behind it is counted as a stray call and otherwise ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "qel/platform/linux/pc/bios.h"
#include "qel/platform/linux/pc/clock.h"
#include "qel/platform/linux/pc/keyboard_controller.h"
#include "qel/platform/linux/pc/line.h"
#include "qel/platform/linux/pc/pic8259.h"
#include "qel/platform/linux/pc/port_trace.h"
#include "qel/platform/linux/pc/uart8250.h"
#include "qel/platform/machine.h"

namespace pc {

// When BIOS timer tick number `tick` (counted from 1) falls: 1193182 / 65536 ticks a second.
Micros bios_tick_time(uint64_t tick);

struct PcConfig {
  uint16_t uart_base = 0x2F8;
  int uart_irq = 3;
  Micros port_access_cost = 1;  // an ISA bus I/O cycle is about a microsecond
  Micros wait_pass_cost = 10;
  bool trace_ports = false;  // a whole download makes millions of accesses
};

class EmulatedPc {
 public:
  using Code = std::function<void()>;

  EmulatedPc(Clock& clock, LinePeer& peer, PcConfig config = {});
  EmulatedPc(const EmulatedPc&) = delete;
  EmulatedPc& operator=(const EmulatedPc&) = delete;

  // The processor, as the program uses it.
  uint8_t in(uint16_t port);
  void out(uint16_t port, uint8_t value);
  void disable_interrupts() { interrupt_flag_ = false; }
  void enable_interrupts() { interrupt_flag_ = true; }
  bool interrupts_enabled() const { return interrupt_flag_; }
  uint16_t flags() const;
  void set_flags(uint16_t flags);
  FarPointer vector(uint8_t number) const { return vectors_[number]; }
  void set_vector(uint8_t number, FarPointer handler) { vectors_[number] = handler; }
  // pushf and a far call: the handler runs with interrupts off and the flags come back as they were.
  void call_handler(FarPointer handler);
  void wait_here();
  // Time passes as at a port access, without one: the devices catch up and interrupts are
  // delivered. For the host's own work that the program waits on (reading a file).
  void let_time_pass() { spend(config_.port_access_cost, false); }

  // Makes `code` what runs when control reaches the far address `at`.
  void place_code(FarPointer at, Code code);

  // The test's side: let the program wait until time `until` (wait passes, interrupts delivered).
  void idle_until(Micros until);
  Micros now() const { return clock_.now(); }
  const PortTrace& port_trace() const { return trace_; }
  void clear_port_trace() { trace_.clear(); }
  uint32_t stray_calls() const { return stray_calls_; }

  Uart8250& uart() { return uart_; }
  Pic8259& pic() { return pic_; }
  KeyboardController& keyboard() { return keyboard_; }
  Bios& bios() { return bios_; }
  const PcConfig& config() const { return config_; }

 private:
  void spend(Micros cost, bool waiting);
  Micros next_event() const;
  void run_devices(Micros now);
  void update_interrupt_lines();
  void deliver_interrupts();
  void trace(PortAccess::Direction direction, uint16_t port, uint8_t value);
  bool is_uart_port(uint16_t port) const;

  Clock& clock_;
  LinePeer& peer_;
  PcConfig config_;
  Uart8250 uart_;
  Pic8259 pic_;
  KeyboardController keyboard_;
  FarPointer vectors_[256] = {};
  std::map<uint32_t, Code> code_;
  bool interrupt_flag_ = true;
  uint64_t next_tick_ = 1;
  Micros next_tick_time_ = bios_tick_time(1);
  uint32_t stray_calls_ = 0;
  PortTrace trace_;
  Bios bios_;  // last: it fills the vector table and places code when the rest is ready
};

}  // namespace pc
