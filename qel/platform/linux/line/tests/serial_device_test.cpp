/*
 * Runs SerialDevice on pseudo-terminals: the device opens the slave by its path while the test
 * plays the far side through the master. The tests follow a device from opening to destruction:
 * its raw settings and rate, the bytes it carries, the exclusive hold it takes, and the settings
 * and hold it must give back. Line settings and holds are checked by asking the kernel through
 * tcgetattr and TIOCGEXCL, not by asking the device. A failed open returns null and leaves its
 * reason in the error text.
 */
#include "qel/platform/linux/line/serial_device.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "qel/platform/linux/line/open_line.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/recorded_notes.h"

namespace line {
namespace {

// Opens a descriptor of its own, so call it only while nobody holds the line exclusively, before
// the device opens or after it is destroyed. The settings outlast each close of the slave because
// the master stays open.
termios settings_of(const std::string& path) {
  termios settings{};
  int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  tcgetattr(descriptor, &settings);
  ::close(descriptor);
  return settings;
}

std::string own_command() {
  // The kernel writes at most 16 bytes with the terminator, so a longer program name comes back
  // cut to 15 characters.
  char name[17] = {};
  prctl(PR_GET_NAME, name);
  return name;
}

bool held_exclusively(int descriptor) {
  int held = 0;
  // A query that fails counts as not held.
  return ::ioctl(descriptor, TIOCGEXCL, &held) == 0 && held != 0;
}

TEST(SerialDevice, OpensRawEightBitsWithoutFlowControlAtTheRate) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.path.empty());
  RecordedNotes notes;
  LineError error;
  auto device = SerialDevice::open(pty.path, 57600, notes, error);
  ASSERT_NE(device, nullptr) << error.text;

  termios settings{};
  // tcsetattr reports success even if it could make only some of the changes, so the settings are
  // read back and checked one by one.
  ASSERT_EQ(tcgetattr(device->descriptor(), &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B57600);
  EXPECT_EQ(cfgetispeed(&settings), B57600);
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);

  ASSERT_EQ(device->set_rate(9600), Outcome::done);
  ASSERT_EQ(tcgetattr(device->descriptor(), &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B9600);
  // There is no termios speed constant for 12345. The device must refuse such a rate and say so,
  // not pick a near one.
  EXPECT_EQ(device->set_rate(12345), Outcome::refused);
  EXPECT_EQ(device->error().text, "the line cannot run at 12345 bit/s");
}

TEST(SerialDevice, CarriesEveryByteValueBothWays) {
  PseudoTerminal pty;
  RecordedNotes notes;
  LineError error;
  auto device = SerialDevice::open(pty.path, 115200, notes, error);
  ASSERT_NE(device, nullptr) << error.text;

  // XON, XOFF, CR, Ctrl-C and 0xFF are the program's own business: the kernel must not act.
  const uint8_t bytes[] = {0x11, 0x13, 0x0D, 0x0A, 0x03, 0x00, 0xFF, 0x7F};
  std::size_t written = 0;
  ASSERT_EQ(device->write(bytes, sizeof bytes, written), Outcome::done);
  EXPECT_EQ(written, sizeof bytes);
  // With output processing left on, the 0x0A would arrive as 0x0D 0x0A and the strings would
  // differ.
  EXPECT_EQ(pty.read_master(200), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));

  ASSERT_EQ(::write(pty.master, bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
  pollfd wait{device->descriptor(), POLLIN, 0};
  // The device does not block on read, so wait for the bytes first or the read could come back
  // with would_block.
  ASSERT_EQ(poll(&wait, 1, 1000), 1);
  // Twice the eight bytes sent, so that extra bytes would show up in the comparison.
  uint8_t got[16];
  std::size_t count = 0;
  ASSERT_EQ(device->read(got, sizeof got, count), Outcome::done);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), count),
            std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  EXPECT_EQ(device->read(got, sizeof got, count), Outcome::would_block);
}

TEST(SerialDevice, PutsBackEverySettingItFound) {
  PseudoTerminal pty;
  termios before = settings_of(pty.path);
  {
    RecordedNotes notes;
    LineError error;
    auto device = SerialDevice::open(pty.path, 19200, notes, error);
    ASSERT_NE(device, nullptr) << error.text;
    // A second rate change must not replace the saved settings: what comes back is the state
    // before the open, not the 19200 set by it.
    device->set_rate(38400);
  }
  // Read only after the block has ended, since it is the device's destructor that puts the
  // settings back.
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
  RecordedNotes notes;
  LineError error;
  auto first = SerialDevice::open(pty.path, 115200, notes, error);
  ASSERT_NE(first, nullptr) << error.text;
  auto second = SerialDevice::open(pty.path, 115200, notes, error);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(error.text.find(pty.path), std::string::npos) << error.text;
  // Both opens come from this process, so the program named as the holder is the test itself.
  EXPECT_NE(error.text.find("another program has the port: " + own_command()), std::string::npos) << error.text;
  EXPECT_TRUE(held_exclusively(first->descriptor()));  // the refused open touched nothing of the first's
  // Destroying the first device gives up its hold, and the same path must then open again.
  first.reset();
  auto third = SerialDevice::open(pty.path, 115200, notes, error);
  EXPECT_NE(third, nullptr) << error.text;
}

TEST(SerialDevice, AnotherProgramsExclusiveHoldIsRefusedAndLeftInPlaceEvenForRoot) {
  PseudoTerminal pty;
  int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  // The kernel's exclusive flag does not stop a process with CAP_SYS_ADMIN from opening the line,
  // so when the test runs as root the refusal has to come from SerialDevice's own check.
  ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
  RecordedNotes notes;
  LineError error;
  EXPECT_EQ(SerialDevice::open(pty.path, 115200, notes, error), nullptr);
  // The holder is this test program, named by its command and its process id, and nobody else.
  EXPECT_NE(error.text.find("Cannot open " + pty.path + ": Device or resource busy (another program has the port: " +
                            own_command() + ", process " + std::to_string(getpid()) + ")"),
            std::string::npos)
      << error.text;
  // ModemManager may be named only when it is the holder, as in the next test.
  EXPECT_EQ(error.text.find("ModemManager"), std::string::npos) << error.text;
  // The refused open must not clear a flag that belongs to someone else.
  EXPECT_TRUE(held_exclusively(other));
  ::close(other);
}

TEST(SerialDevice, ModemManagerIsNamedWhenItHasThePort) {
  PseudoTerminal pty;
  // The pipe tells the parent when the child has the port. Without it the open below could run
  // first and succeed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {  // a program called ModemManager that takes the port and keeps it
    // This renames only the forked child, so the test program keeps its own name.
    prctl(PR_SET_NAME, "ModemManager");
    int line = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line < 0 || ::ioctl(line, TIOCEXCL) != 0) _exit(1);
    ssize_t said = ::write(ready[1], "x", 1);
    (void)said;
    // The child keeps its descriptor open while it sleeps here, so the port has a living holder to
    // be found.
    pause();
    _exit(0);
  }
  ASSERT_GT(holder, 0);
  char byte = 0;
  // Blocks until the child has set the exclusive flag.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  RecordedNotes notes;
  LineError error;
  EXPECT_EQ(SerialDevice::open(pty.path, 115200, notes, error), nullptr);
  EXPECT_NE(error.text.find("(another program has the port: ModemManager, process " + std::to_string(holder) + ")"),
            std::string::npos)
      << error.text;
  kill(holder, SIGKILL);
  // Collects the killed child so that no zombie is left behind for later tests.
  waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(SerialDevice, AnExclusiveHoldLeftWithNobodyOnTheLineIsSaidAndTakenOver) {
  // What a run ended by SIGKILL leaves: the flag on a pseudo-terminal whose other side stays open.
  PseudoTerminal pty;
  int left = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(left, 0);
  // The flag belongs to the terminal, not to the descriptor, so it is still set after the close
  // below although no process has the slave open.
  ASSERT_EQ(::ioctl(left, TIOCEXCL), 0);
  ::close(left);
  RecordedNotes notes;
  LineError error;
  auto device = SerialDevice::open(pty.path, 115200, notes, error);
  ASSERT_NE(device, nullptr) << error.text;
  // Taking over an abandoned hold is told exactly once, and the open still succeeds.
  ASSERT_EQ(notes.told.size(), 1u);
  EXPECT_EQ(notes.told[0],
            "qel: " + pty.path + " was left held by a program that ended without giving it back; taking it");
  EXPECT_TRUE(held_exclusively(device->descriptor()));
  device.reset();
  // For a user other than root this open would itself fail as busy if the device had left the flag
  // set.
  int later = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(later, 0);
  EXPECT_FALSE(held_exclusively(later));
  ::close(later);
}

TEST(SerialDevice, TheHoldItTookIsGivenUpAtClose) {
  PseudoTerminal pty;
  RecordedNotes notes;
  LineError error;
  auto device = SerialDevice::open(pty.path, 115200, notes, error);
  ASSERT_NE(device, nullptr) << error.text;
  EXPECT_TRUE(held_exclusively(device->descriptor()));
  device.reset();
  // A fresh descriptor is needed to ask, because the device's own was closed along with it.
  int later = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(later, 0);
  EXPECT_FALSE(held_exclusively(later));
  ::close(later);
}

TEST(SerialDevice, SaysWhetherTheDriverTookLowLatency) {
  // A pseudo-terminal has no such setting; a real port or USB adapter says "on".
  PseudoTerminal pty;
  RecordedNotes notes;
  LineError error;
  auto device = SerialDevice::open(pty.path, 115200, notes, error);
  ASSERT_NE(device, nullptr) << error.text;
  // Comparing the whole list also proves that one setup message is reported and no other. A driver
  // without the setting does not make the open fail.
  EXPECT_EQ(notes.setups,
            std::vector<std::string>{"low latency: not offered by the driver (Inappropriate ioctl for device)"});
}

TEST(SerialDevice, FailuresNameTheLineAndTheSystemsReason) {
  struct Case {
    const char* path;
    const char* reason;
  };
  // The first path cannot be opened at all. The second opens but is no terminal, so that refusal
  // must come from a check after the open.
  const Case cases[] = {
      {"/dev/ttyNOSUCHPORT", "No such file or directory"},
      {"/dev/null", "not a serial device"},
  };
  for (const Case& c : cases) {
    RecordedNotes notes;
    LineError error;
    LineName name;
    name.path = c.path;
    name.shown = c.path;
    // Goes through open_line with a LineName, where the other tests call SerialDevice::open
    // directly, so the reason must also survive that extra step.
    EXPECT_EQ(open_line(name, 115200, notes, error), nullptr) << c.path;
    EXPECT_NE(error.text.find(c.path), std::string::npos) << error.text;
    EXPECT_NE(error.text.find(c.reason), std::string::npos) << error.text;
  }
}

}  // namespace
}  // namespace line
