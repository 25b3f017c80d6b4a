#pragma once
// A pseudo-terminal pair for the tests: the master end plays the far side of the line.
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace line {

struct PseudoTerminal {
  PseudoTerminal() {
    int slave = -1;
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) {
      // Close the slave end: the code under test opens it by its path, as a user would.
      close(slave);
      path = name;
      fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PseudoTerminal() {
    if (master >= 0) close(master);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // What the far side receives, until the line has been quiet for quiet_ms.
  std::string read_master(int quiet_ms) {
    std::string got;
    pollfd wait{master, POLLIN, 0};
    char buffer[64];
    while (poll(&wait, 1, quiet_ms) == 1) {
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  // Whether the end the code under test opens carries the exclusive flag (TIOCEXCL): root opens it
  // regardless and asks, anyone else is refused by it.
  bool held_exclusively() const {
    int descriptor = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return errno == EBUSY;
    int held = 0;
    bool result = ioctl(descriptor, TIOCGEXCL, &held) == 0 && held != 0;
    close(descriptor);
    return result;
  }

  int master = -1;
  std::string path;
};

}  // namespace line
