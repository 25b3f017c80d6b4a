#include "serial_device.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "open_line.h"
#include "pseudo_terminal.h"

namespace line {
namespace {

termios settings_of(const std::string& path) {
  termios settings{};
  int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  tcgetattr(descriptor, &settings);
  ::close(descriptor);
  return settings;
}

std::string read_all(int descriptor) {
  std::string got;
  pollfd wait{descriptor, POLLIN, 0};
  char buffer[64];
  while (poll(&wait, 1, 200) == 1) {
    ssize_t n = ::read(descriptor, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(SerialDevice, OpensRawEightBitsWithoutFlowControlAtTheRate) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.path.empty());
  std::string error;
  auto device = SerialDevice::open(pty.path, 57600, error);
  ASSERT_NE(device, nullptr) << error;

  termios settings{};
  ASSERT_EQ(tcgetattr(device->descriptor(), &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B57600);
  EXPECT_EQ(cfgetispeed(&settings), B57600);
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);

  ASSERT_TRUE(device->set_bit_rate(9600));
  ASSERT_EQ(tcgetattr(device->descriptor(), &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B9600);
  EXPECT_FALSE(device->set_bit_rate(12345));
}

TEST(SerialDevice, CarriesEveryByteValueBothWays) {
  PseudoTerminal pty;
  std::string error;
  auto device = SerialDevice::open(pty.path, 115200, error);
  ASSERT_NE(device, nullptr) << error;

  // XON, XOFF, CR, Ctrl-C and 0xFF are the program's own business: the kernel must not act.
  const uint8_t bytes[] = {0x11, 0x13, 0x0D, 0x0A, 0x03, 0x00, 0xFF, 0x7F};
  std::size_t written = 0;
  ASSERT_EQ(device->write_bytes(bytes, sizeof bytes, written), Transfer::done);
  EXPECT_EQ(written, sizeof bytes);
  EXPECT_EQ(read_all(pty.master), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));

  ASSERT_EQ(::write(pty.master, bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
  pollfd wait{device->descriptor(), POLLIN, 0};
  ASSERT_EQ(poll(&wait, 1, 1000), 1);
  uint8_t got[16];
  std::size_t count = 0;
  ASSERT_EQ(device->read_bytes(got, sizeof got, count), Transfer::done);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), count),
            std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  EXPECT_EQ(device->read_bytes(got, sizeof got, count), Transfer::would_block);
}

TEST(SerialDevice, PutsBackEverySettingItFound) {
  PseudoTerminal pty;
  termios before = settings_of(pty.path);
  {
    std::string error;
    auto device = SerialDevice::open(pty.path, 19200, error);
    ASSERT_NE(device, nullptr) << error;
    device->set_bit_rate(38400);
  }
  termios after = settings_of(pty.path);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
}

TEST(SerialDevice, SecondOpenWhileHeldFailsAsBusyAndNamesTheCause) {
  PseudoTerminal pty;
  std::string error;
  auto first = SerialDevice::open(pty.path, 115200, error);
  ASSERT_NE(first, nullptr) << error;
  auto second = SerialDevice::open(pty.path, 115200, error);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(error.find(pty.path), std::string::npos) << error;
  EXPECT_NE(error.find("another program has the port"), std::string::npos) << error;
  first.reset();
  auto third = SerialDevice::open(pty.path, 115200, error);
  EXPECT_NE(third, nullptr) << error;
}

bool held_exclusively(int descriptor) {
  int held = 0;
  return ::ioctl(descriptor, TIOCGEXCL, &held) == 0 && held != 0;
}

TEST(SerialDevice, AnotherProgramsExclusiveHoldIsRefusedAndLeftInPlaceEvenForRoot) {
  PseudoTerminal pty;
  int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
  std::string error;
  EXPECT_EQ(SerialDevice::open(pty.path, 115200, error), nullptr);
  EXPECT_NE(error.find("Cannot open " + pty.path + ": Device or resource busy"), std::string::npos) << error;
  EXPECT_TRUE(held_exclusively(other));
  ::close(other);
}

TEST(SerialDevice, TheHoldItTookIsGivenUpAtClose) {
  PseudoTerminal pty;
  std::string error;
  auto device = SerialDevice::open(pty.path, 115200, error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_TRUE(held_exclusively(device->descriptor()));
  device.reset();
  int later = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(later, 0);
  EXPECT_FALSE(held_exclusively(later));
  ::close(later);
}

TEST(SerialDevice, SaysWhetherTheDriverTookLowLatency) {
  // A pseudo-terminal has no such setting; a real port or USB adapter says "on".
  PseudoTerminal pty;
  std::string error;
  auto device = SerialDevice::open(pty.path, 115200, error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(device->setup_note(), "low latency: not offered by the driver (Inappropriate ioctl for device)");
}

TEST(SerialDevice, FailuresNameTheLineAndTheSystemsReason) {
  struct Case {
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/ttyNOSUCHPORT", "No such file or directory"},
      {"/dev/null", "not a serial device"},
  };
  for (const Case& c : cases) {
    std::string error;
    LineName name;
    name.path = c.path;
    name.shown = c.path;
    EXPECT_EQ(open_line(name, 115200, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace line
