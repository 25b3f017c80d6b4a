#pragma once
// A pseudo-terminal pair for the tests: the master end plays the far side of the line.
#include <fcntl.h>
#include <pty.h>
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

  int master = -1;
  std::string path;
};

}  // namespace line
