#pragma once
// A TCP connection standing in for the serial cable, as serial tools do with socket://HOST:PORT.
// It carries bytes only: no bit rate, so the emulated UART's pacing alone sets the pace.
#include <memory>
#include <string>

#include "host_line.h"

namespace line {

class TcpSocket : public HostLine {
 public:
  // Connects to host:port within timeout_ms. On failure error holds one line that names the
  // line as shown and the system's reason.
  static std::unique_ptr<TcpSocket> connect(const std::string& host, const std::string& port, const std::string& shown,
                                            int timeout_ms, std::string& error);
  ~TcpSocket() override;

  bool paced() const override { return false; }
  bool set_bit_rate(uint32_t bit_rate) override;
  void drain(int timeout_ms) override;

 protected:
  explicit TcpSocket(int descriptor) : HostLine(descriptor) {}
  // The connection itself: a non-blocking descriptor, or -1 with error set as for connect.
  static int connect_descriptor(const std::string& host, const std::string& port, const std::string& shown,
                                int timeout_ms, std::string& error);
};

}  // namespace line
