// The rates qel puts the line at during the boot handshake, seen from the far end of a
// pseudo-terminal: the pair shares its settings, so the test reads the rate the qel side set at the
// moment each byte passes. The test plays a boot monitor whose modem qel must refuse.
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <termios.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/scratch_directory.h"

namespace qel_line_test {
namespace {

speed_t line_speed(int master) {
  termios settings{};
  tcgetattr(master, &settings);
  return cfgetospeed(&settings);
}

// Waits until qel has set the line to speed, at most timeout_ms.
bool line_reaches(int master, speed_t speed, int timeout_ms) {
  for (int waited = 0; line_speed(master) != speed && waited < timeout_ms; ++waited) usleep(1000);
  return line_speed(master) == speed;
}

// Reads count bytes from the far end within timeout_ms.
std::string modem_reads(int master, std::size_t count, int timeout_ms) {
  std::string got;
  pollfd wait{master, POLLIN, 0};
  while (got.size() < count && poll(&wait, 1, timeout_ms) == 1) {
    char byte;
    if (read(master, &byte, 1) != 1) break;
    got += byte;
  }
  return got;
}

void modem_sends(int master, std::initializer_list<uint8_t> bytes) {
  for (uint8_t byte : bytes) ASSERT_EQ(write(master, &byte, 1), 1);
}

TEST(BootMonitorRates, ProbeAt19200AnswerAt9600IdentificationAndRefusalAtTheChosenRate) {
  line::PseudoTerminal pty;
  // Until qel opens its end, the far end would see a hang-up: hold one open meanwhile.
  int held_open = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held_open, 0);
  const ScratchDirectory scratch;
  const std::string trace_path = (scratch.path() / "rates.trace").string();
  ChildProcess program(QEL_BIN, {"/P", "/B=38400"}, {"QEL_PORT=" + pty.path, "QEL_TRACE=" + trace_path});

  EXPECT_EQ(modem_reads(pty.master, 10, 5000).size(), 10u) << program.output();
  EXPECT_EQ(line_speed(pty.master), B38400);
  modem_sends(pty.master, {QEL_FIRST_WAKE_REPLY});

  EXPECT_EQ(modem_reads(pty.master, 1, 2000), "Q");
  EXPECT_EQ(line_speed(pty.master), B19200);  // for two ticks, while qel drains
  EXPECT_TRUE(line_reaches(pty.master, B9600, 2000));
  modem_sends(pty.master, {'Q'});

  EXPECT_TRUE(line_reaches(pty.master, B38400, 2000));
  modem_sends(pty.master, {0x00, 7, 0x00, 0x01});  // platform 7 is not one qel may flash

  EXPECT_EQ(modem_reads(pty.master, 1, 2000), std::string(1, '\0'));
  EXPECT_EQ(program.wait(5000), 16) << program.output();

  std::ifstream in(trace_path);
  std::stringstream trace;
  trace << in.rdbuf();
  for (const char* line :
       {" tx 51 19200\n", " -- bit rate 9600\n", " rx 51 9600\n", " rx 07 38400\n", " tx 00 38400\n"})
    EXPECT_NE(trace.str().find(line), std::string::npos) << line << trace.str();
  close(held_open);
}

}  // namespace
}  // namespace qel_line_test
