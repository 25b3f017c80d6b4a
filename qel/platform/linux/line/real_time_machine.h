#pragma once
// The machine the Linux qel runs on in real use: the emulated PC on the monotonic clock, with a
// host line (QEL_PORT, or the COM port's usual device) behind its UART and QEL_TRACE recording it.
#include <memory>
#include <string>

#include "host_line_peer.h"
#include "line_trace.h"
#include "locked_keyboard.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "real_time_clock.h"

namespace line {

struct MachineSetup {
  uint16_t port_base = 0x2F8;
  int irq = 3;
  const char* qel_port = nullptr;   // QEL_PORT, or nullptr when unset
  const char* qel_trace = nullptr;  // QEL_TRACE, or nullptr when unset
};

class RealTimeMachine {
 public:
  RealTimeMachine();
  RealTimeMachine(const RealTimeMachine&) = delete;
  RealTimeMachine& operator=(const RealTimeMachine&) = delete;
  ~RealTimeMachine();

  // Opens the trace and the line and builds the PC. On failure error holds one line naming
  // what could not be opened and why, and there is no PC.
  bool start(const MachineSetup& setup, std::string& error);
  // What ends the run when the line is lost: called with one line naming the line and the reason,
  // once the line is closed, the keyboard given back and the trace written; it does not return.
  using LineLost = void (*)(const std::string& text);
  void on_line_lost(LineLost handler) { line_lost_ = handler; }
  pc::EmulatedPc& pc() { return *pc_; }

  // The end of the run: the bytes still in the UART leave as they would from a real 8250, the
  // host sends everything it holds, and the keyboard is given back. Safe to call more than once.
  void finish();

 private:
  void follow_keyboard_lock();
  void lose_line(const std::string& text);

  LineTrace trace_;
  RealTimeClock clock_;
  LockedKeyboard keyboard_;
  std::unique_ptr<HostLinePeer> peer_;
  std::unique_ptr<pc::EmulatedPc> pc_;
  LineLost line_lost_ = nullptr;
  bool lost_ = false;
};

}  // namespace line
