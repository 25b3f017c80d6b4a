#include "qel/platform/linux/realtime/host_line_peer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
#include <utility>
#include <vector>

#include "tests/support/pseudo_terminal.h"
#include "qel/platform/linux/line/serial_device.h"
#include "qel/platform/linux/realtime/real_time_clock.h"
#include "tests/support/recorded_notes.h"

namespace realtime {
namespace {

struct Sent {
  uint8_t byte;
  uint32_t bit_rate;
  bool operator==(const Sent& other) const { return byte == other.byte && bit_rate == other.bit_rate; }
};

struct RecordingOutput : pc::LineOutput {
  void send(uint8_t byte, uint32_t bit_rate) override { sent.push_back({byte, bit_rate}); }
  std::vector<Sent> sent;
};

// A peer on the slave end of a pseudo-terminal; the test plays the modem on the master end.
struct PeerOnPty : testing::Test {
  void SetUp() override {
    line::RecordedNotes notes;
    line::LineError error;
    auto device = line::SerialDevice::open(pty.path, 115200, notes, error);
    ASSERT_NE(device, nullptr) << error.text;
    peer = std::make_unique<HostLinePeer>(std::move(device), pty.path, trace, [this] { return uart_rate; });
  }

  speed_t line_speed() const {
    termios settings{};
    tcgetattr(pty.master, &settings);  // a pseudo-terminal pair shares its settings
    return cfgetospeed(&settings);
  }

  void modem_sends(const std::string& bytes) {
    ASSERT_EQ(write(pty.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    pollfd wait{peer->descriptor(), POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 1000), 1);
    peer->mark_readable();  // as the real-time clock does when its poll() sees data
  }

  std::string modem_reads() { return pty.read_master(100); }

  line::PseudoTerminal pty;
  LineTrace trace;
  uint32_t uart_rate = 115200;
  std::unique_ptr<HostLinePeer> peer;
  RecordingOutput out;
};

TEST_F(PeerOnPty, BytesFromThePcLeaveTogetherBeforeASleepWithTheLineAtTheirRate) {
  peer->receive(0x1B, 115200, 10);
  peer->receive(0x0D, 115200, 97);
  peer->advance(97, out);
  EXPECT_EQ(line_speed(), B115200);
  EXPECT_EQ(modem_reads(), "");
  peer->receive('Q', 19200, 600);  // the bytes at the old rate leave before the rate changes
  EXPECT_EQ(line_speed(), B19200);
  EXPECT_EQ(modem_reads(), "\x1B\x0D");
  peer->advance(600, out);
  peer->write_held(600);  // as the clock does before it sleeps
  EXPECT_EQ(modem_reads(), "Q");
}

TEST_F(PeerOnPty, ARateChangeWhileTheHostRefusesAWriteStillSendsTheNewRatesBytesAtTheNewRate) {
  // Nobody reads the modem's end: the host takes bytes until its buffer is full, then refuses.
  pc::Micros now = 0;
  std::size_t held = 0;
  while (!peer->wants_to_write() && held < 1000000) {
    for (int i = 0; i < 256; ++i, ++held) peer->receive('U', 115200, now += 87);
    peer->write_held(now);
  }
  ASSERT_TRUE(peer->wants_to_write()) << "the host took " << held << " bytes without refusing";
  peer->receive('Q', 19200, now += 521);  // the probe, after the program switched to 19200
  // The modem reads as the clock writes before each sleep: every byte at the old rate, then the
  // probe, which must find the line at its own rate.
  std::string got;
  speed_t speed_at_probe = B0;
  for (int round = 0; round < 10000 && speed_at_probe == B0; ++round) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(pty.master, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(n));
    if (!got.empty() && got.back() == 'Q') speed_at_probe = line_speed();
    peer->write_held(now += 1000);
  }
  EXPECT_EQ(got.size(), held + 1);
  EXPECT_EQ(got.find('Q'), held);
  EXPECT_EQ(speed_at_probe, B19200);
}

TEST_F(PeerOnPty, AHeldByteLeavesAfterAMillisecondEvenWithoutASleep) {
  peer->receive('a', 115200, 100);
  peer->advance(1099, out);
  EXPECT_EQ(modem_reads(), "");
  peer->advance(1100, out);
  EXPECT_EQ(modem_reads(), "a");
}

TEST_F(PeerOnPty, TheLineFollowsTheDivisorLatchWhileThePcOnlyListens) {
  uart_rate = 9600;
  peer->advance(100, out);
  EXPECT_EQ(line_speed(), B9600);
}

TEST_F(PeerOnPty, BytesFromTheLineGoOnTheWireOneByteTimeApartAtTheUartsRate) {
  uart_rate = 9600;
  modem_sends("Qab");
  peer->advance(1000, out);
  EXPECT_EQ(out.sent, (std::vector<Sent>{{'Q', 9600}}));
  EXPECT_EQ(peer->next_send_time(), 1000u + 1042u);

  peer->advance(2000, out);  // 10 bit times at 9600 are 1042 us: the wire is still busy
  EXPECT_EQ(out.sent.size(), 1u);

  uart_rate = 57600;  // the program has switched back to its own rate
  peer->advance(2042, out);
  peer->advance(2100, out);
  peer->advance(2216, out);
  EXPECT_EQ(out.sent, (std::vector<Sent>{{'Q', 9600}, {'a', 57600}, {'b', 57600}}));
  EXPECT_EQ(peer->next_send_time(), std::numeric_limits<pc::Micros>::max());
}

TEST_F(PeerOnPty, AFloodFasterThanTheLineIsBoundedByTheReceiveBufferAndCountedAsOverruns) {
  // Three buffers' worth arrive before the wire has had time for more than the first byte.
  const std::size_t total = 3 * HostLinePeer::receive_buffer_size;
  std::size_t written = 0;
  while (written < total) {
    uint8_t chunk[512];
    for (std::size_t i = 0; i < sizeof chunk; ++i) chunk[i] = static_cast<uint8_t>((written + i) % 251);
    ssize_t done = write(pty.master, chunk, std::min(sizeof chunk, total - written));
    if (done > 0) written += static_cast<std::size_t>(done);
    usleep(1000);
    peer->mark_readable();
    peer->advance(1, out);
  }
  usleep(10000);
  peer->mark_readable();
  peer->advance(1, out);
  EXPECT_EQ(peer->overruns(), total - HostLinePeer::receive_buffer_size - 1);
  for (pc::Micros now = 1; out.sent.size() <= HostLinePeer::receive_buffer_size; now += 87) peer->advance(now, out);
  peer->advance(1000000000, out);
  ASSERT_EQ(out.sent.size(), HostLinePeer::receive_buffer_size + 1);
  for (std::size_t i = 0; i < out.sent.size(); ++i) ASSERT_EQ(out.sent[i].byte, i % 251) << i;
}

TEST(PeerLosingItsLine, TheLossIsToldOnceAndNothingTouchesTheLineAfterwards) {
  // Lost while reading (the clock's poll() saw the hang-up) and while writing a byte the UART sent.
  for (bool writing : {false, true}) {
    line::PseudoTerminal pty;
    LineTrace trace;
    line::RecordedNotes notes;
    line::LineError error;
    auto device = line::SerialDevice::open(pty.path, 115200, notes, error);
    ASSERT_NE(device, nullptr) << error.text;
    HostLinePeer peer(std::move(device), pty.path, trace, [] { return 115200u; });
    RecordingOutput out;
    std::vector<std::string> told;
    peer.on_loss([&](const std::string& text) { told.push_back(text); });
    close(pty.master);
    pty.master = -1;
    if (writing) {
      peer.receive(0x41, 115200, 500);
      peer.write_held(1000);
    } else {
      peer.mark_readable();
    }
    peer.advance(1000, out);
    EXPECT_EQ(peer.descriptor(), -1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].find("Lost the line " + pty.path + (writing ? " while writing: " : " while reading: ")), 0u)
        << told[0];
    peer.receive(0x00, 115200, 2000);
    peer.mark_readable();
    peer.advance(3000, out);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(out.sent.empty());
  }
}

TEST_F(PeerOnPty, WaitsSleepUntilTheNextEventOrUntilTheLineHasData) {
  RealTimeClock clock(trace);
  clock.watch(peer.get());

  // Asleep until just before the event; the wait's next pass reaches it without sleeping again.
  auto real_start = std::chrono::steady_clock::now();
  pc::Micros start = clock.now();
  clock.pause(1, start + 20000);
  EXPECT_GE(std::chrono::steady_clock::now() - real_start, std::chrono::milliseconds(19));
  clock.pause(1, start + 20000);
  EXPECT_GE(clock.now(), start + 20000);
  EXPECT_LT(clock.now(), start + 30000);

  modem_sends("x");
  start = clock.now();
  clock.pause(1, start + 60000000);
  EXPECT_LT(clock.now(), start + 60000000);
  peer->advance(clock.now(), out);
  EXPECT_EQ(out.sent, (std::vector<Sent>{{'x', 115200}}));
}

}  // namespace
}  // namespace realtime
