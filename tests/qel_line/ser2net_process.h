#pragma once
// Debian's ser2net, started by a test: one device served over Telnet with RFC 2217 on a free
// loopback port, the way the README tells users to configure it.
#include <memory>
#include <string>

#include "child_process.h"

namespace qel_line_test {

class Ser2netProcess {
public:
    // device_settings is the connector's line, e.g. "115200n81,local" (ser2net opens the device at
    // it when a client connects). Waits until ser2net listens.
    Ser2netProcess(const std::string& device, const std::string& device_settings);

    bool listening() const { return listening_; }
    const std::string& port() const { return port_; }
    std::string url() const { return "rfc2217://127.0.0.1:" + port_; }
    std::string output() { return process_->output(); }

private:
    std::string port_;
    std::unique_ptr<ChildProcess> process_;
    bool listening_ = false;
};

} // namespace qel_line_test
