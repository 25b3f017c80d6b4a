// The far end of a TCP line stops reading for a second in the middle of a download, as a network
// serial server whose port is held up would: qel must hold back rather than pile the bytes up in
// its socket, where the modem's XOFF could no longer stop them, and the download must still come
// out whole.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/monotonic_clock.h"
#include "tests/support/file_contents.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/modem_sim_process.h"
#include "tests/support/scratch_directory.h"

namespace qel_line_test {
namespace {

int connect_to(const std::string& address) {
  std::size_t colon = address.rfind(':');
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(colon + 1))));
  inet_pton(AF_INET, address.substr(0, colon).c_str(), &to.sin_addr);
  int descriptor = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(descriptor, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// A network serial server's port in small: takes qel's bytes no faster than its wire at 115200
// bit/s carries them on to the modem, and once qel has sent stall_after bytes takes nothing for
// stall_ms, as a port held up would. Its receive buffer is small, so that the socket's window
// closes as a server's does.
class StallingRelay {
 public:
  StallingRelay(const std::string& modem, std::size_t stall_after, int stall_ms) : modem_(modem) {
    int small = 2048;
    setsockopt(listener_.descriptor, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    thread_ = std::thread([this, stall_after, stall_ms] { relay(stall_after, stall_ms / 1000.0); });
  }
  ~StallingRelay() {
    stop_ = true;
    thread_.join();
  }
  std::string port() const { return "socket://127.0.0.1:" + listener_.port; }
  bool stalled() const { return stalled_; }

 private:
  void relay(std::size_t stall_after, double stall_seconds) {
    pollfd accepting{listener_.descriptor, POLLIN, 0};
    while (!stop_ && poll(&accepting, 1, 100) == 0) {
    }
    if (stop_) return;
    int qel = accept(listener_.descriptor, nullptr, nullptr);
    int modem = connect_to(modem_);
    const double bytes_per_second = 11520;
    double wire_time = monotonic_seconds();  // when the wire has carried what it was given
    double resume = 0;
    std::size_t from_qel = 0;
    while (!stop_ && qel >= 0 && modem >= 0) {
      double now = monotonic_seconds();
      wire_time = std::max(wire_time, now);
      // What the wire can take within the next millisecond, a few bytes at a time.
      std::size_t room = now < resume ? 0 : static_cast<std::size_t>((now + 0.001 - wire_time) * bytes_per_second);
      pollfd ends[2] = {{qel, static_cast<short>(room > 0 ? POLLIN : 0), 0}, {modem, POLLIN, 0}};
      poll(ends, 2, 1);
      uint8_t buffer[256];
      if (ends[0].revents & (POLLIN | POLLHUP)) {
        ssize_t n = read(qel, buffer, std::min(room, sizeof buffer));
        if (n <= 0 || write(modem, buffer, static_cast<std::size_t>(n)) != n) break;
        from_qel += static_cast<std::size_t>(n);
        wire_time += static_cast<double>(n) / bytes_per_second;
        if (!stalled_ && from_qel >= stall_after) {
          stalled_ = true;
          resume = now + stall_seconds;
        }
      }
      if (ends[1].revents & (POLLIN | POLLHUP)) {
        ssize_t n = read(modem, buffer, sizeof buffer);
        if (n <= 0 || write(qel, buffer, static_cast<std::size_t>(n)) != n) break;
      }
    }
    if (qel >= 0) close(qel);
    if (modem >= 0) close(modem);
  }

  std::string modem_;
  line::LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> stalled_{false};
  std::thread thread_;
};

std::size_t most_queued_in(const std::string& trace) {
  const std::string said = "closed; at most ";
  std::size_t at = trace.rfind(said);
  return at == std::string::npos ? ~std::size_t{0} : std::stoul(trace.substr(at + said.size()));
}

TEST(QelOverAStalledLine, TheQueueStaysBoundedAndTheDownloadWhole) {
  const ScratchDirectory scratch;
  const std::string report = (scratch.path() / "stall.json").string();
  const std::string trace = (scratch.path() / "stall.trace").string();
  // The full firmware, so that seconds of the stream follow the stall; the modem waits out the
  // stall, which is the network's, not qel's.
  std::vector<std::string> options = {"--loader", QEL_LOADER_HEX_FILE, "--modem-code", QEL_MODEM_HEX_FILE};
  options.insert(options.end(), {"--erase-time", "200", "--reset-time", "200", "--restart-time", "200"});
  options.insert(options.end(), {"--write-speed", "20000", "--idle-limit", "5", "--gap-limit", "3000"});
  options.insert(options.end(), {"--time-limit", "120"});
  ModemSimProcess modem(MODEM_SIM_BIN, options, report);
  ASSERT_FALSE(modem.line().empty()) << modem.output();
  // Well into the modem code stage.
  StallingRelay relay(modem.line(), 50000, 1000);
  ChildProcess program(QEL_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + relay.port(), "QEL_TRACE=" + trace});
  EXPECT_EQ(program.wait(120000), 0) << program.output();
  EXPECT_EQ(modem.finish(20), 0) << modem.output();
  EXPECT_TRUE(relay.stalled());
  std::string json = read_file(report);
  EXPECT_NE(json.find("\"command\": [4, 85, "), std::string::npos) << json;
  EXPECT_EQ(json.find("\"accepted\": false"), std::string::npos) << json;
  EXPECT_NE(json.find("\"violations\": []"), std::string::npos) << json;
  // A second of line time is 11520 bytes at 115200 bit/s; a few milliseconds are a few dozen.
  std::size_t most = most_queued_in(read_file(trace));
  std::printf("a second's stall of the reader at 115200 bit/s: at most %zu bytes waited in qel's socket\n", most);
  EXPECT_LE(most, 576u) << "50 ms of line time";
}

}  // namespace
}  // namespace qel_line_test
