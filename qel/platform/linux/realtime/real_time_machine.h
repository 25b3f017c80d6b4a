#pragma once
// The machine the Linux qel runs on in real use: the emulated PC on the real-time clock, with a
// host line (QEL_PORT, or the COM port's usual device) behind its UART and QEL_TRACE recording it.
#include <functional>
#include <memory>
#include <string>

#include "qel/platform/linux/line/host_line.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "qel/platform/linux/realtime/host_line_peer.h"
#include "qel/platform/linux/realtime/line_trace.h"
#include "qel/platform/linux/realtime/real_time_clock.h"

namespace realtime {

struct MachineSetup {
  uint16_t port_base = 0x2F8;
  int irq = 3;
  const char* qel_port = nullptr;   // QEL_PORT, or nullptr when unset
  const char* qel_trace = nullptr;  // QEL_TRACE, or nullptr when unset
};

class RealTimeMachine : private line::LineNotes {
 public:
  RealTimeMachine();
  RealTimeMachine(const RealTimeMachine&) = delete;
  RealTimeMachine& operator=(const RealTimeMachine&) = delete;
  ~RealTimeMachine() override;

  // Opens the trace and the line and builds the PC. On failure error holds one line naming
  // what could not be opened and why, and there is no PC.
  bool start(const MachineSetup& setup, std::string& error);
  // What ends the run when the line is lost: called with one line naming the line and the reason,
  // once the line is closed, the keyboard given back and the trace written.
  using LineLost = std::function<void(const std::string& text)>;
  void on_line_lost(LineLost handler) { line_lost_ = std::move(handler); }
  pc::EmulatedPc& pc() { return *pc_; }

  // The end of the run: the bytes still in the UART leave as they would from a real 8250, the
  // host sends everything it holds, and the keyboard is given back. Safe to call more than once.
  void finish();

 private:
  void setup(const std::string& text) override { setup_ += "; " + text; }
  void trace(const std::string& text) override;
  void tell(const std::string& text) override;
  void follow_keyboard_lock();
  void lose_line(const std::string& text);

  LineTrace trace_;
  RealTimeClock clock_;
  std::unique_ptr<HostLinePeer> peer_;
  std::unique_ptr<pc::EmulatedPc> pc_;
  std::string setup_;  // what the line said of its setup while it opened
  LineLost line_lost_;
  bool lost_ = false;
};

}  // namespace realtime
