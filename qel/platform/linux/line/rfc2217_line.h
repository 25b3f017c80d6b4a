#pragma once
// The serial port of a network serial server, reached over TCP with the Telnet COM-PORT-OPTION
// (RFC 2217): QEL_PORT=rfc2217://HOST:PORT. Unlike socket://, the far port follows the divisor
// latch: every rate change is sent as SET-BAUDRATE and waited for until the server acknowledges
// it, so no byte leaves at the new rate before the port runs at it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "rfc2217_codec.h"
#include "tcp_socket.h"

namespace line {

// How long the server may take to answer the negotiation or a com-port command.
constexpr int rfc2217_answer_timeout_ms = 1000;

class Rfc2217Line : public TcpSocket {
 public:
  // Connects, takes COM-PORT-OPTION and BINARY both ways, and sets the far port once to bit_rate,
  // 8N1 and no flow control. On failure error holds one line naming the line as shown and why.
  static std::unique_ptr<Rfc2217Line> connect(const std::string& host, const std::string& port,
                                              const std::string& shown, uint32_t bit_rate, int timeout_ms,
                                              std::string& error);

  Transfer write_bytes(const uint8_t* bytes, std::size_t count, std::size_t& written) override;
  Transfer read_bytes(uint8_t* buffer, std::size_t capacity, std::size_t& count) override;
  std::size_t output_queued() const override;
  bool holds_output() const override { return !outgoing_.empty(); }
  Transfer send_held_output() override;
  // Sends what is held at the old rate, then SET-BAUDRATE, and waits for its acknowledgement.
  // False when the server refused the rate, did not answer in time or went away: see unusable_reason().
  bool set_bit_rate(uint32_t bit_rate) override;
  void drain(int timeout_ms) override;

  // Why the last set_bit_rate failed, as one line that names the line; after that the line is not used.
  std::string unusable_reason() const override { return failure_; }
  // The codec's trace lines, then how long the server took to acknowledge.
  std::vector<std::string> take_events() override;

 private:
  Rfc2217Line(int descriptor, std::string shown) : TcpSocket(descriptor), shown_(std::move(shown)) {}

  bool negotiate(uint32_t bit_rate);
  // Sends the commands and waits until each is acknowledged with the value asked for.
  bool command(const std::vector<std::pair<rfc2217::Command, uint32_t>>& commands);
  // Waits, until deadline_ms on the monotonic clock, for what the server sends next.
  bool take_input(long long deadline_ms);
  // Takes what the socket holds now, without waiting; false once the server has gone.
  bool read_available();
  bool send_held(long long deadline_ms);
  bool fail(const std::string& why);

  std::string shown_;
  rfc2217::ClientCodec codec_;
  std::vector<uint8_t> outgoing_;  // on the wire's side: escaped, not yet taken by the socket
  std::deque<uint8_t> incoming_;   // on the port's side: the server's data, unescaped
  bool closed_ = false;
  std::string failure_;
  std::vector<std::string> notes_;
};

}  // namespace line
