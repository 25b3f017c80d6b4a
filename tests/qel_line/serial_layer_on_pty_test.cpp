// The serial layer on the real-time machine, against a pseudo-terminal: real ticks, real pacing,
// and the modem's XOFF stopping the flow within a few bytes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <vector>

#include "tests/support/pseudo_terminal.h"
#include "qel/settings/settings.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/machine.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"
#include "qel/serial/serial_port.h"
#include "qel/platform/linux/realtime/real_time_machine.h"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct SerialLayerOnPty : testing::Test {
  void SetUp() override {
    settings = default_settings;
    settings.divisor = 1;
    tx_head = tx_tail = 0;
    rx_head = rx_tail = 0;
    tx_busy = remote_paused = xon_xoff = false;
    realtime::MachineSetup setup;
    setup.qel_port = pty.path.c_str();
    setup.port_base = settings.port_base;
    setup.irq = settings.irq;
    std::string error;
    ASSERT_TRUE(machine.start(setup, error)) << error;
    active = std::make_unique<pc::ActivePc>(machine.pc());
    serial_open();
  }

  void TearDown() override {
    serial_close();
    machine.finish();
    active.reset();
  }

  pc::Micros now() { return machine.pc().now(); }

  static bool ring_busy() { return ((tx_head - tx_tail) & (TX_RING_SIZE - 1)) > TX_BUSY_LIMIT; }

  // Streams bytes as the image streamers do: enqueue, kick, and while the ring is busy kick and
  // wait, calling between(), until `until`.
  template <typename Between>
  void stream(const std::vector<uint8_t>& bytes, pc::Micros until, Between between) {
    std::size_t sent = 0;
    while (sent < bytes.size() && now() < until) {
      if (!ring_busy()) {
        tx_enqueue(bytes[sent++]);
        tx_kick();
      } else {
        tx_kick();
        wait_here();
      }
      between();
    }
  }

  // What the modem end receives until it has been quiet for quiet_ms.
  std::string modem_reads(int quiet_ms) {
    std::string got;
    pollfd wait{pty.master, POLLIN, 0};
    char buffer[256];
    while (poll(&wait, 1, quiet_ms) == 1) {
      ssize_t n = read(pty.master, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  line::PseudoTerminal pty;
  realtime::RealTimeMachine machine;
  std::unique_ptr<pc::ActivePc> active;
};

TEST_F(SerialLayerOnPty, TicksComeAtTheBiosRateWhileTheProgramSleeps) {
  double cpu_before = cpu_seconds();
  pc::Micros start = now();
  gap_ticks = 18;
  while (gap_ticks != 0) wait_here();
  pc::Micros elapsed = now() - start;
  double cpu = cpu_seconds() - cpu_before;
  // A countdown of N ends after N-1 to N tick periods of 54925 us.
  EXPECT_GE(elapsed, 17u * 54925u);
  std::printf("18 ticks took %.3f s of wall time and %.4f s of CPU (%.2f %%)\n", elapsed / 1e6, cpu,
              100.0 * cpu / (elapsed / 1e6));
}

TEST_F(SerialLayerOnPty, BytesLeaveAtTheProgrammedRateAndTheLineFollowsTheDivisor) {
  settings.divisor = 12;
  set_divisor();
  termios line{};
  tcgetattr(pty.master, &line);
  std::vector<uint8_t> bytes(60, 0x55);
  pc::Micros start = now();
  stream(bytes, start + 5000000, [] {});
  while (tx_busy) wait_here();
  // The holding register is empty once the last byte shifts out: 59 of the 60 frames of
  // 1042 us at 9600 bit/s have gone by at the least.
  pc::Micros elapsed = now() - start;
  EXPECT_GE(elapsed, 59u * 1042u);
  machine.pc().idle_until(now() + 2000);
  tcgetattr(pty.master, &line);
  EXPECT_EQ(cfgetospeed(&line), B9600);
  EXPECT_EQ(modem_reads(100), std::string(60, 0x55));
}

TEST_F(SerialLayerOnPty, XoffFromTheModemStopsTheFlowWithinAFewBytes) {
  xon_xoff = true;
  std::vector<uint8_t> bytes(2000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>('0' + i % 10);

  // The modem side reads as bytes come and sends XOFF after the first 100.
  std::size_t received = 0;
  std::size_t after_xoff = 0;
  bool paused = false;
  auto modem = [&] {
    char buffer[256];
    ssize_t n;
    while ((n = read(pty.master, buffer, sizeof buffer)) > 0) {
      received += static_cast<std::size_t>(n);
      if (paused) after_xoff += static_cast<std::size_t>(n);
      if (!paused && received >= 100) {
        paused = true;
        ASSERT_EQ(write(pty.master, "\x13", 1), 1);
      }
    }
  };
  stream(bytes, now() + 1000000, modem);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(remote_paused);
  std::printf("bytes that reached the modem after it sent XOFF: %zu\n", after_xoff);
  // On a PC the byte being shifted out and the one behind it still go; a host that noticed the
  // XOFF a millisecond late would let a dozen more through.
  EXPECT_LE(after_xoff, 6u);

  ASSERT_EQ(write(pty.master, "\x11", 1), 1);
  std::size_t before_xon = received;
  pc::Micros give_up = now() + 200000;
  while (now() < give_up) {
    tx_kick();
    wait_here();
    modem();
  }
  EXPECT_FALSE(remote_paused);
  EXPECT_GT(received, before_xon);
}

}  // namespace
