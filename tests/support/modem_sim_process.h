// modem-sim as a separate program, on a TCP port of this host (for DOSBox's nullmodem, Bochs's
// socket mode or qel's socket:// line to dial) or on a pseudo-terminal (for a machine model's host
// serial device or qel's device line).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

class ModemSimProcess {
 public:
  enum class Line { tcp, pty };

  // Starts `program --listen 127.0.0.1:0` (or `--pty` in place of `--listen`), with
  // `--report report_path` unless that is empty, and the options; reads the port it listens on,
  // or the terminal it made, from its first line of output. Its standard error is the test's own.
  ModemSimProcess(const std::string& program, const std::vector<std::string>& options, const std::string& report_path,
                  Line line = Line::tcp);
  ~ModemSimProcess();
  ModemSimProcess(const ModemSimProcess&) = delete;
  ModemSimProcess& operator=(const ModemSimProcess&) = delete;

  // What it said its line is: "127.0.0.1:PORT" or the pseudo-terminal's slave device; empty when
  // it did not start.
  const std::string& line() const { return line_; }
  // 0 when the simulator did not start, or is on a pseudo-terminal.
  uint16_t port() const { return port_; }
  // The pseudo-terminal's slave device; empty when the simulator did not start, or is on TCP.
  std::string terminal() const { return kind_ == Line::pty ? line_ : std::string(); }
  // The line as qel's QEL_PORT names it.
  std::string qel_port() const { return kind_ == Line::tcp ? "socket://" + line_ : line_; }

  void send(int signal) const { process_.send(signal); }
  const std::string& output() const { return process_.output(); }
  // Waits until the simulator ends (it does when its peer hangs up) and gives its exit status, or
  // -1 when it was still running after the timeout and was killed.
  int finish(int timeout_seconds);

 private:
  ChildProcess process_;
  Line kind_;
  std::string line_;
  uint16_t port_ = 0;
};
