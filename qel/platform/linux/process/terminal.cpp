/*
 * Turns off line buffering and echo at most once per run, and reports input and screen changes to
 * the process's endings.
 */
#include "qel/platform/linux/process/terminal.h"

#include <termios.h>
#include <unistd.h>

#include "qel/platform/linux/process/endings.h"

bool output_is_terminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void terminal_raw_input() {
  static bool raw = false;
  if (raw || isatty(STDIN_FILENO) != 1) return;
  termios found{};
  if (tcgetattr(STDIN_FILENO, &found) != 0) return;
  termios wanted = found;
  wanted.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  wanted.c_cc[VMIN] = 1;
  wanted.c_cc[VTIME] = 0;
  // Registered before the switch, so a signal between the two calls still restores the found
  // settings.
  process::terminal_changed(found, wanted);
  raw = true;
  tcsetattr(STDIN_FILENO, TCSANOW, &wanted);
}

void terminal_output_changed() { process::screen_changed(); }
