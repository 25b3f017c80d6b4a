#include "qel/platform/linux/line/tcp_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_listener.h"
#include "qel/platform/linux/line/open_line.h"
#include "tests/support/recorded_notes.h"

namespace line {
namespace {

LineName socket_name(const std::string& port) {
  LineName name;
  name.kind = LineName::Kind::socket;
  name.host = "127.0.0.1";
  name.port = port;
  name.shown = "socket://127.0.0.1:" + port;
  return name;
}

TEST(TcpSocket, CarriesBytesBothWaysAndDeliversTheLastOnesBeforeClosing) {
  LoopbackListener listener;
  RecordedNotes notes;
  LineError error;
  auto line = open_line(socket_name(listener.port), 115200, notes, error);
  ASSERT_NE(line, nullptr) << error.text;
  int peer = accept(listener.descriptor, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  EXPECT_EQ(line->set_rate(9600), Outcome::done);
  const uint8_t probe = 0x51;
  std::size_t written = 0;
  ASSERT_EQ(line->write(&probe, 1, written), Outcome::done);
  ASSERT_EQ(write(peer, "\x06", 1), 1);
  pollfd wait{line->descriptor(), POLLIN, 0};
  ASSERT_EQ(poll(&wait, 1, 1000), 1);
  uint8_t got[4];
  std::size_t count = 0;
  ASSERT_EQ(line->read(got, sizeof got, count), Outcome::done);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(got[0], 0x06);

  // Unread input at close must not turn into a reset that loses the refusal byte.
  ASSERT_EQ(write(peer, "unread", 6), 6);
  usleep(20000);
  const uint8_t refusal = 0x00;
  ASSERT_EQ(line->write(&refusal, 1, written), Outcome::done);
  line->drain(1000);
  line.reset();

  char received[8];
  ASSERT_EQ(read(peer, received, sizeof received), 2);
  EXPECT_EQ(received[0], 0x51);
  EXPECT_EQ(received[1], 0x00);
  EXPECT_EQ(read(peer, received, sizeof received), 0);
  close(peer);
}

TEST(TcpSocket, RefusedConnectionNamesTheLineAndTheReason) {
  std::string port;
  {
    LoopbackListener closed_again;
    port = closed_again.port;
  }
  RecordedNotes notes;
  LineError error;
  EXPECT_EQ(open_line(socket_name(port), 115200, notes, error), nullptr);
  EXPECT_EQ(error.text, "Cannot connect to socket://127.0.0.1:" + port + ": Connection refused");
}

}  // namespace
}  // namespace line
