#pragma once
// A small RFC 2217 server of the tests' own, on a loopback port in a thread of the test, written
// from the RFCs apart from the client under test. It opens as a serial server does (WILL SGA,
// DO SGA, WILL ECHO, DONT ECHO, DO and WILL BINARY, DO COM-PORT-OPTION, then an unasked
// NOTIFY-MODEMSTATE), answers com-port commands by echoing them, and misbehaves on request.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_listener.h"

#include "qel/platform/linux/line/host_line.h"

namespace line {

// What the client's line delivers, until count bytes came or about two seconds passed, or the
// line closed (closed is then set).
std::vector<uint8_t> read_from_line(HostLine& line, std::size_t count, bool* closed = nullptr);

struct Rfc2217ServerScript {
  bool refuse_com_port = false;      // DONT COM-PORT-OPTION to the client's WILL
  bool silent = false;               // says nothing at all: a TCP port that is no Telnet server
  uint32_t unacknowledged_rate = 0;  // a SET-BAUDRATE to this rate gets no answer
  int acknowledgement_delay_ms = 0;  // every answer to a com-port command comes this late
  std::size_t drop_after = 0;        // closes the connection after this many data bytes (0: never)
  // Data for the client, IAC doubled on the wire, once the client has sent `after` data bytes.
  struct Reply {
    std::size_t after;
    std::vector<uint8_t> bytes;
  };
  std::vector<Reply> replies;
};

struct ReceivedCommand {
  uint8_t command;
  uint32_t value;
  std::size_t data_before;  // data bytes the client had sent before it
};

class Rfc2217TestServer {
 public:
  explicit Rfc2217TestServer(Rfc2217ServerScript script = {});
  ~Rfc2217TestServer();
  Rfc2217TestServer(const Rfc2217TestServer&) = delete;
  Rfc2217TestServer& operator=(const Rfc2217TestServer&) = delete;

  const std::string& port() const { return listener_.port; }
  std::string address() const { return "127.0.0.1:" + listener_.port; }

  // What the client sent so far: its data bytes unescaped, and its com-port commands.
  std::vector<uint8_t> data() const;
  std::vector<ReceivedCommand> commands() const;
  int acknowledgements_sent() const { return acknowledgements_sent_; }

 private:
  void serve();
  // Parses what the client sent; false when the script says to drop the connection now.
  bool take(const uint8_t* bytes, std::size_t count, std::vector<uint8_t>& answer);
  void command_received(std::vector<uint8_t>& answer);

  Rfc2217ServerScript script_;
  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> acknowledgements_sent_{0};
  mutable std::mutex mutex_;
  std::vector<uint8_t> data_;
  std::vector<ReceivedCommand> commands_;
  std::size_t replies_sent_ = 0;
  // The client's stream as parsed so far.
  int state_ = 0;
  uint8_t verb_ = 0;
  std::vector<uint8_t> sub_;
  std::thread thread_;
};

}  // namespace line
