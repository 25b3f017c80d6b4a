#include "fuzz/qel/rfc2217_line_drive.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "qel/platform/linux/line/rfc2217_line.h"
#include "qel/platform/linux/line/tcp_socket.h"
#include "tests/support/loopback_listener.h"

namespace qel_fuzz {
namespace {

using Clock = std::chrono::steady_clock;

const int connect_timeout_ms = 1000;
const int read_wait_ms = 1000;
const uint8_t iac = 255, se = 240;
// The client sets rate, data size, parity, stop size and flow control at open, then one rate.
const int commands_at_open = 5;

void send_all(int connection, const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t wrote = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return;
    sent += static_cast<size_t>(wrote);
  }
}

// What the server hears of the client: it counts the ends of subnegotiations, one a com-port
// command, until there are `commands` of them or the client has gone.
class Listening {
 public:
  explicit Listening(int connection) : connection_(connection) {}
  void until(int commands) {
    uint8_t buffer[512];
    while (commands_ < commands) {
      const ssize_t got = ::recv(connection_, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      for (ssize_t i = 0; i < got; ++i) {
        if (last_ == iac && buffer[i] == se) ++commands_;
        last_ = buffer[i];
      }
    }
  }

 private:
  int connection_;
  int commands_ = 0;
  uint8_t last_ = 0;
};

// Then goodbye, and it takes what the client says until it has gone too: closing with unread input
// would reset the connection and could throw away bytes the client has not read.
void serve(int listener, const ServerRounds& rounds, Clock::time_point& goodbye) {
  const int connection = ::accept(listener, nullptr, nullptr);
  if (connection < 0) return;
  Listening client(connection);
  send_all(connection, rounds.first);
  if (rounds.await_commands) client.until(1);
  send_all(connection, rounds.second);
  if (rounds.await_rate_change) client.until(commands_at_open + 1);
  ::shutdown(connection, SHUT_WR);
  goodbye = Clock::now();
  client.until(commands_at_open * 1000);  // to the client's end
  // Both sides have said goodbye: a reset now loses nothing, and leaves no connection waiting out
  // its time, of which hundreds of inputs a second would use up the loopback's ports.
  const linger abort_at_close{1, 0};
  ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort_at_close, sizeof abort_at_close);
  ::close(connection);
}

// The line's notes for the trace and the user: nobody reads them here.
class Unheard : public line::LineNotes {
 public:
  void setup(const std::string&) override {}
  void trace(const std::string&) override {}
  void tell(const std::string&) override {}
};

}  // namespace

LineOutcome drive_rfc2217_line(const ServerRounds& rounds, size_t data_expected, uint32_t bit_rate,
                               const std::string& shown) {
  LineOutcome outcome;
  static line::LoopbackListener listener;
  Clock::time_point goodbye = Clock::time_point::max(), ended;
  std::thread server(serve, listener.descriptor, std::cref(rounds), std::ref(goodbye));
  {
    Unheard notes;
    line::LineError error;
    std::unique_ptr<line::Rfc2217Line> connection =
        line::Rfc2217Line::connect("127.0.0.1", listener.port, shown, bit_rate, connect_timeout_ms, notes, error);
    ended = Clock::now();
    outcome.connected = connection != nullptr;
    outcome.error = error.text;
    if (connection) {
      uint8_t buffer[512];
      while (outcome.data.size() < data_expected) {
        size_t count = 0;
        const line::Outcome got = connection->read(buffer, sizeof buffer, count);
        if (got == line::Outcome::lost) break;
        if (got == line::Outcome::done) {
          outcome.data.insert(outcome.data.end(), buffer, buffer + count);
          continue;
        }
        pollfd wait{connection->descriptor(), POLLIN, 0};
        if (::poll(&wait, 1, read_wait_ms) <= 0) break;
      }
      outcome.rate_changed = connection->set_rate(bit_rate / 2) == line::Outcome::done;
      outcome.unusable_reason = connection->error().text;
      ended = Clock::now();
    }
  }
  if (!outcome.connected && outcome.error.compare(0, 17, "Cannot connect to") == 0) {
    // The client never reached the server, which still waits: it gets a connection that says nothing.
    line::LineError ignored;
    line::TcpSocket::connect("127.0.0.1", listener.port, shown, connect_timeout_ms, ignored);
  }
  server.join();
  outcome.goodbye_ahead_ms =
      goodbye < ended ? std::chrono::duration_cast<std::chrono::milliseconds>(ended - goodbye).count() : 0;
  return outcome;
}

}  // namespace qel_fuzz
