// modem-sim as a separate program on a TCP port of this host, for DOSBox's nullmodem to dial.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class ModemSimProcess {
 public:
  // Starts `program --listen 127.0.0.1:0 --report report_path` with the options, and reads the port
  // it listens on from its first line of output.
  ModemSimProcess(const std::string& program, const std::vector<std::string>& options, const std::string& report_path);
  ~ModemSimProcess();
  ModemSimProcess(const ModemSimProcess&) = delete;
  ModemSimProcess& operator=(const ModemSimProcess&) = delete;

  // 0 when the simulator did not start.
  uint16_t port() const { return port_; }

  // Waits until the simulator ends (it does when DOSBox hangs up) and gives its exit status, or -1
  // when it was still running after the timeout and was killed.
  int finish(int timeout_seconds);

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};
