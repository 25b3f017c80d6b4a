#pragma once
// Debian's ser2net, started by a test: one device served on a free loopback port, over Telnet with
// RFC 2217 the way the README tells users to configure it, or as a plain TCP port.
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace qel_line_test {

// A loopback port that was free a moment ago: nothing listens on it.
std::string free_port();

class Ser2netProcess {
 public:
  // device_settings is the connector's line, e.g. "115200n81,local" (ser2net opens the device at
  // it when a client connects). Waits until ser2net listens.
  enum class Accepter { rfc2217, plain_tcp };
  Ser2netProcess(const std::string& device, const std::string& device_settings, Accepter accepter = Accepter::rfc2217);

  bool listening() const { return listening_; }
  const std::string& port() const { return port_; }
  // What QEL_PORT names it by.
  std::string url() const { return scheme_ + "127.0.0.1:" + port_; }
  std::string output() { return process_->output(); }

 private:
  std::string scheme_;
  std::string port_;
  std::unique_ptr<ChildProcess> process_;
  bool listening_ = false;
};

}  // namespace qel_line_test
