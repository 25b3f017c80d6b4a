// A far end that sends without pause, faster than the line rate: over TCP and over a pseudo-terminal,
// at full speed and at twice the rate, at 9600 and 115200 bit/s. None of it is a wake reply, so
// the handshake must fail at the end of its window in real time, however much the line delivers.
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/monotonic_clock.h"
#include "tests/support/file_contents.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/scratch_directory.h"

namespace qel_line_test {
namespace {

// A byte that is no wake reply of the build.
uint8_t garbage_byte() {
  const uint8_t replies[] = {QEL_WAKE_REPLY_BYTES};
  for (uint8_t candidate = 0x20;; ++candidate) {
    bool reply = false;
    for (uint8_t r : replies) reply = reply || r == candidate;
    if (!reply) return candidate;
  }
}

// Writes garbage to descriptor until stopped: as fast as it goes (bytes_per_second 0), or paced in
// 10 ms slices; reads and drops what qel sends.
class Flooder {
 public:
  Flooder(int descriptor, bool socket, double bytes_per_second)
      : descriptor_(descriptor), socket_(socket), thread_([this, bytes_per_second] { flood(bytes_per_second); }) {}
  ~Flooder() {
    stop_ = true;
    thread_.join();
  }
  uint64_t sent() const { return sent_; }

 private:
  void flood(double bytes_per_second) {
    std::vector<uint8_t> chunk(65536, garbage_byte());
    double start = monotonic_seconds();
    while (!stop_) {
      std::size_t due = chunk.size();
      if (bytes_per_second > 0) {
        double owed = (monotonic_seconds() - start) * bytes_per_second - static_cast<double>(sent_);
        due = owed < 1 ? 0 : std::min(chunk.size(), static_cast<std::size_t>(owed));
      }
      pollfd wait{descriptor_, static_cast<short>(POLLIN | (due > 0 ? POLLOUT : 0)), 0};
      poll(&wait, 1, 10);
      uint8_t discard[4096];
      if (wait.revents & POLLIN) {
        if (read(descriptor_, discard, sizeof discard) == 0) return;  // the TCP peer closed
      }
      if (due > 0 && (wait.revents & POLLOUT)) {
        // A socket qel has closed must not end the test with SIGPIPE.
        ssize_t done =
            socket_ ? send(descriptor_, chunk.data(), due, MSG_NOSIGNAL) : write(descriptor_, chunk.data(), due);
        if (done > 0) sent_ += static_cast<uint64_t>(done);
      }
      // A pseudo-terminal hangs up until qel has opened its end.
      if (wait.revents & POLLHUP) usleep(1000);
    }
  }

  int descriptor_;
  bool socket_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> sent_{0};
  std::thread thread_;
};

// What the trace's closing line counts as overruns.
std::string overruns_in(const std::string& trace) {
  std::size_t end = trace.rfind(" bytes dropped as overruns");
  if (end == std::string::npos) return "none";
  std::size_t start = trace.rfind(' ', end - 1);
  return trace.substr(start + 1, end - start - 1) + " bytes";
}

struct Flood {
  bool over_tcp;
  uint32_t bit_rate;
  double times_the_rate;  // 0: as fast as the host takes it
};

// The settling wait before the handshake (12 ticks) and the handshake's window (180 ticks).
const double settle_seconds = 12 * 65536 / 1193182.0;
const double window_seconds = 180 * 65536 / 1193182.0;

TEST(QelUnderAFlood, TheHandshakeFailsAtTheEndOfItsWindowInRealTime) {
  const Flood floods[] = {{true, 9600, 0},  {true, 9600, 2},  {true, 115200, 0},  {true, 115200, 2},
                          {false, 9600, 0}, {false, 9600, 2}, {false, 115200, 0}, {false, 115200, 2}};
  for (const Flood& flood : floods) {
    std::string name = std::string(flood.over_tcp ? "TCP" : "pty") + " at " + std::to_string(flood.bit_rate) +
                       " bit/s, " + (flood.times_the_rate == 0 ? "full speed" : "twice the rate");
    const ScratchDirectory scratch;
    const std::string trace = (scratch.path() / "flood.trace").string();
    double bytes_per_second = flood.times_the_rate * flood.bit_rate / 10;
    line::LoopbackListener listener;
    line::PseudoTerminal pty;
    std::string port = flood.over_tcp ? "socket://127.0.0.1:" + listener.port : pty.path;
    double start = monotonic_seconds();
    ChildProcess program(QEL_SHORT_BIN, {"/P", "/B=" + std::to_string(flood.bit_rate)},
                         {"QEL_PORT=" + port, "QEL_TRACE=" + trace});
    int far_end = flood.over_tcp ? accept(listener.descriptor, nullptr, nullptr) : pty.master;
    ASSERT_GE(far_end, 0) << name;
    int status = 0;
    uint64_t sent = 0;
    {
      Flooder flooder(far_end, flood.over_tcp, bytes_per_second);
      status = program.wait(120000);
      sent = flooder.sent();
    }
    double wall = monotonic_seconds() - start;
    if (flood.over_tcp) close(far_end);
    std::printf(
        "flood over %s: %.2f MB sent, %s dropped as overruns; qel ended with %d after %.2f s (settling %.2f "
        "+ window %.2f s)\n",
        name.c_str(), static_cast<double>(sent) / 1e6, overruns_in(read_file(trace)).c_str(), status, wall,
        settle_seconds, window_seconds);
    EXPECT_EQ(status, 15) << name << "\n" << program.output();
    EXPECT_NE(program.output().find("  ERROR(15) Handshake failed\n"), std::string::npos) << name << program.output();
    // Start-up and a loaded machine aside, the run is the settling wait and the window. The margin is
    // wide because a machine running two whole test suites at once took 21 s for a pty flood; the
    // fault this guards against held qel for 40 s to 95 s.
    EXPECT_LT(wall, settle_seconds + window_seconds + 20.0) << name;
  }
}

}  // namespace
}  // namespace qel_line_test
