#pragma once
// The serial port of a network serial server, reached over TCP with the Telnet COM-PORT-OPTION
// (RFC 2217): QEL_PORT=rfc2217://HOST:PORT. Unlike socket://, the far port follows the divisor
// latch: every rate change is sent as SET-BAUDRATE after the data written before it and waited
// for until the server acknowledges it, so no byte leaves at the new rate before the port runs at it.
//
// Data is encoded as it is written and decoded as it is read (rfc2217::ClientCodec); the line
// holds no data of the program's on its way out, only Telnet's own bytes (commands, answers to
// the server's negotiation, the second half of an IAC the socket did not take).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qel/platform/linux/line/host_line.h"
#include "qel/platform/linux/line/rfc2217_codec.h"

namespace line {

// How long the server may take to answer the negotiation or a com-port command.
constexpr int rfc2217_answer_timeout_ms = 1000;

class Rfc2217Line : public HostLine {
 public:
  // Connects, takes COM-PORT-OPTION and BINARY both ways, and sets the far port once to bit_rate,
  // 8N1 and no flow control. On failure error holds one line naming the line as shown and why.
  static std::unique_ptr<Rfc2217Line> connect(const std::string& host, const std::string& port,
                                              const std::string& shown, uint32_t bit_rate, int timeout_ms,
                                              LineNotes& notes, LineError& error);
  ~Rfc2217Line() override { close(); }

  int descriptor() const override { return descriptor_; }
  Outcome read(uint8_t* buffer, std::size_t capacity, std::size_t& count) override;
  Outcome write(const uint8_t* bytes, std::size_t count, std::size_t& written) override;
  // Lost when the server refused the rate, did not answer in time or went away; error() says which.
  Outcome set_rate(uint32_t bit_rate) override;
  std::size_t queued() const override;
  void drain(int timeout_ms) override;
  void close() override;

 private:
  Rfc2217Line(int descriptor, LineNotes& notes) : descriptor_(descriptor), notes_(notes) {}

  bool negotiate(uint32_t bit_rate);
  // Sends the commands and waits until each is acknowledged with the value asked for.
  bool command(const std::vector<std::pair<rfc2217::Command, uint32_t>>& commands);
  // Waits, until deadline on the host's clock, for what the server sends next.
  bool take_input(int64_t deadline);
  // Decodes what the socket holds now, at most a bounded amount; false once the server has gone.
  bool read_available();
  // Sends Telnet's own bytes, waiting for room until deadline (0: not at all); false when some
  // are left or the server has gone.
  bool send_control(int64_t deadline);
  Outcome gone(int failure);
  bool refuse(const std::string& why);
  void pass_on_events();

  int descriptor_;
  LineNotes& notes_;
  rfc2217::ClientCodec codec_;
  std::vector<uint8_t> control_;  // Telnet's own bytes, escaped, not yet taken by the socket
  std::vector<uint8_t> encoded_;  // the data of one write, escaped
  std::vector<uint8_t> arrived_;  // the port's bytes, unescaped, not yet read
  bool closed_ = false;
  int closed_failure_ = 0;
};

}  // namespace line
