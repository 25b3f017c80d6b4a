#pragma once
// A TCP connection standing in for the serial cable, as serial tools do with socket://HOST:PORT.
// It carries bytes only: no bit rate, so the emulated UART's pacing alone sets the pace.
#include <memory>
#include <string>

#include "qel/platform/linux/line/descriptor_io.h"

namespace line {

class TcpSocket : public DescriptorLine {
 public:
  // Connects to host:port within timeout_ms. On failure error holds one line that names the
  // line as shown and the system's reason.
  static std::unique_ptr<TcpSocket> connect(const std::string& host, const std::string& port, const std::string& shown,
                                            int timeout_ms, LineError& error);
  ~TcpSocket() override { close(); }

  Outcome set_rate(uint32_t) override { return Outcome::done; }  // a socket carries no rate
  std::size_t queued() const override;
  void drain(int timeout_ms) override;
  void close() override;

 private:
  explicit TcpSocket(int descriptor) : DescriptorLine(descriptor) {}
};

}  // namespace line
