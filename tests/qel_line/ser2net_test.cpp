// The rfc2217:// line through Debian's ser2net to a pseudo-terminal that the test holds: what
// ser2net puts the device at is what the far end of the pair reads with tcgetattr.
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/pseudo_terminal.h"
#include "qel/platform/linux/line/rfc2217_line.h"
#include "tests/support/recorded_notes.h"
#include "tests/support/rfc2217_test_server.h"
#include "tests/qel_line/ser2net_process.h"

namespace qel_line_test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_from(int descriptor, std::size_t count) {
  Bytes got;
  pollfd wait{descriptor, POLLIN, 0};
  while (got.size() < count && poll(&wait, 1, 2000) == 1) {
    uint8_t byte;
    if (read(descriptor, &byte, 1) != 1) break;
    got.push_back(byte);
  }
  return got;
}

TEST(Ser2net, TakesTheLineTo8N1WithoutFlowControlAndFollowsEveryRateChange) {
  line::PseudoTerminal pty;
  // A line left at two stop bits and XON/XOFF, as a server's configuration may hold it.
  Ser2netProcess server(pty.path, "9600n82,local,xonxoff");
  ASSERT_TRUE(server.listening()) << server.output();
  line::RecordedNotes notes;
  line::LineError error;
  auto line = line::Rfc2217Line::connect("127.0.0.1", server.port(), server.url(), 115200, 5000, notes, error);
  ASSERT_NE(line, nullptr) << error.text << server.output();

  termios settings{};
  ASSERT_EQ(tcgetattr(pty.master, &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B115200);
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (CSTOPB | PARENB | CRTSCTS), 0u);
  EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), 0u);

  for (uint32_t rate : {19200u, 9600u, 38400u}) {
    ASSERT_EQ(line->set_rate(rate), line::Outcome::done) << line->error().text;
    ASSERT_EQ(tcgetattr(pty.master, &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), rate == 19200 ? B19200 : rate == 9600 ? B9600 : B38400);
  }

  // IAC both ways, and XON/XOFF passed through as data.
  const Bytes out = {0xFF, 0x00, 0xFF, 0x13};
  std::size_t written = 0;
  ASSERT_EQ(line->write(out.data(), out.size(), written), line::Outcome::done);
  line->drain(1000);
  EXPECT_EQ(read_from(pty.master, out.size()), out);
  const Bytes back = {0x11, 0xFF, 0xFF, 0x13, 0x51};
  ASSERT_EQ(write(pty.master, back.data(), back.size()), static_cast<ssize_t>(back.size()));
  EXPECT_EQ(line::read_from_line(*line, back.size()), back);
}

}  // namespace
}  // namespace qel_line_test
