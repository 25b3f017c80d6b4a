// modem-sim as a separate program, on a TCP port of this host (for DOSBox's nullmodem or Bochs's
// socket mode to dial) or on a pseudo-terminal (for a machine model's host serial device).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

class ModemSimProcess {
 public:
  enum class Line { tcp, pty };

  // Starts `program --listen 127.0.0.1:0 --report report_path` (or `--pty` in place of `--listen`)
  // with the options, and reads the port it listens on, or the terminal it made, from its first
  // line of output.
  ModemSimProcess(const std::string& program, const std::vector<std::string>& options, const std::string& report_path,
                  Line line = Line::tcp);
  ~ModemSimProcess();
  ModemSimProcess(const ModemSimProcess&) = delete;
  ModemSimProcess& operator=(const ModemSimProcess&) = delete;

  // 0 when the simulator did not start, or is on a pseudo-terminal.
  uint16_t port() const { return port_; }
  // The pseudo-terminal's slave device; empty when the simulator did not start, or is on TCP.
  const std::string& terminal() const { return terminal_; }

  // Waits until the simulator ends (it does when DOSBox hangs up) and gives its exit status, or -1
  // when it was still running after the timeout and was killed.
  int finish(int timeout_seconds);

 private:
  ChildProcess process_;
  uint16_t port_ = 0;
  std::string terminal_;
};
