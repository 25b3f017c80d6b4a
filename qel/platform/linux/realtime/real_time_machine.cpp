#include "qel/platform/linux/realtime/real_time_machine.h"

#include <cstdio>

#include "qel/hardware/bios_vectors.h"
#include "qel/platform/linux/line/line_name.h"
#include "qel/platform/linux/line/open_line.h"
#include "qel/platform/linux/pc/bios.h"
#include "qel/platform/linux/pc/uart8250.h"
#include "qel/platform/linux/process/endings.h"

namespace realtime {
namespace {

// How long the host may take to send what it holds at the end (a few bytes at the line's rate).
constexpr int drain_timeout_ms = 2000;

// Said when a signal ends the program while it has the line: whatever it was doing, a firmware it
// had begun to write may now be half there.
const char interrupted[] =
    "\nqel: the download was interrupted; the modem's firmware is incomplete and must be flashed again\n";

}  // namespace

RealTimeMachine::RealTimeMachine() : clock_(trace_) {}

RealTimeMachine::~RealTimeMachine() { finish(); }

void RealTimeMachine::trace(const std::string& text) { trace_.event(clock_.now(), text); }

void RealTimeMachine::tell(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool RealTimeMachine::start(const MachineSetup& setup, std::string& error) {
  line::LineChoice choice = line::choose_line(setup.qel_port, setup.port_base);
  if (!choice.ok) {
    error = choice.error;
    return false;
  }
  if (setup.qel_trace != nullptr && setup.qel_trace[0] != '\0' &&
      !trace_.open(setup.qel_trace, choice.name.shown, error))
    return false;
  // The UART comes out of the BIOS at 9600 bit/s; the line starts there and follows its latch.
  line::LineError failure;
  std::unique_ptr<line::HostLine> host = line::open_line(choice.name, 9600, *this, failure);
  if (!host) {
    error = failure.text;
    if (!choice.name.hint.empty()) error += " (" + choice.name.hint + ")";
    return false;
  }
  trace_.event(clock_.now(), "opened " + choice.name.shown + setup_);
  process::say_when_interrupted(interrupted);

  peer_ = std::make_unique<HostLinePeer>(std::move(host), choice.name.shown, trace_,
                                         [this] { return pc_->uart().bit_rate(); });
  peer_->on_loss([this](const std::string& text) { lose_line(text); });
  pc::PcConfig config;
  config.uart_base = setup.port_base;
  config.uart_irq = setup.irq;
  pc_ = std::make_unique<pc::EmulatedPc>(clock_, *peer_, config);
  clock_.watch(peer_.get());
  clock_.on_pass([this] { follow_keyboard_lock(); });
  return true;
}

void RealTimeMachine::follow_keyboard_lock() {
  if (pc_->vector(VECTOR_KEYBOARD) == pc::Bios::keyboard_entry)
    process::unlock_keys();
  else
    process::lock_keys();
}

void RealTimeMachine::lose_line(const std::string& text) {
  lost_ = true;
  process::unlock_keys();
  process::stop_saying();
  trace_.flush();
  if (line_lost_) line_lost_(text);
}

void RealTimeMachine::finish() {
  // The run is ending anyway: a line lost while the last bytes leave is only traced (finish runs
  // in the destructor too, which nothing may unwind).
  line_lost_ = nullptr;
  if (pc_ && !lost_) {
    // The holding register and the shift register: at most two frames at the current rate.
    pc::Micros frame = pc::frame_time(pc_->uart().bit_rate());
    pc_->idle_until(pc_->now() + 2 * frame + frame / 2);
    peer_->drain(clock_.now(), drain_timeout_ms);
    std::string end =
        "closed; at most " + std::to_string(peer_->most_queued()) + " bytes waited in the host's output queue";
    if (peer_->overruns() > 0) end += "; " + std::to_string(peer_->overruns()) + " bytes dropped as overruns";
    trace_.event(clock_.now(), end);
  }
  process::stop_saying();
  if (pc_) {
    clock_.on_pass(nullptr);
    clock_.watch(nullptr);
    pc_.reset();
    peer_.reset();
  }
  process::unlock_keys();
  trace_.flush();
}

}  // namespace realtime
