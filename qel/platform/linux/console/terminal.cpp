#include "terminal.h"

#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Only async-signal-safe calls from here on: the restore also runs inside signal handlers.
volatile sig_atomic_t input_is_raw = 0;
volatile sig_atomic_t output_changed = 0;
struct termios original_input;

const char reset_output[] = "\x1b[0m\x1b[?25h";

void restore_terminal() {
  if (input_is_raw) tcsetattr(STDIN_FILENO, TCSANOW, &original_input);
  if (output_changed) {
    ssize_t ignored = write(STDOUT_FILENO, reset_output, sizeof reset_output - 1);
    (void)ignored;
  }
}

void apply_raw_input() {
  struct termios raw = original_input;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

// Puts the terminal back and dies of the same signal, so the parent sees the real cause.
void on_fatal_signal(int number) {
  restore_terminal();
  signal(number, SIG_DFL);
  raise(number);
}

// Ctrl-Z: the shell gets its terminal back while we are stopped, and raw input returns on resume.
void on_stop(int) {
  restore_terminal();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

// Ctrl-Z is only taken back if nobody else (the keyboard lock) has claimed it meanwhile.
void on_continue(int) {
  struct sigaction current;
  sigaction(SIGTSTP, nullptr, &current);
  if (current.sa_handler == SIG_DFL) {
    struct sigaction stop = {};
    stop.sa_handler = on_stop;
    sigaction(SIGTSTP, &stop, nullptr);
  }
  if (input_is_raw) apply_raw_input();
}

void install(int number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

// A hang-up or termination that whoever started the program ignores (nohup) stays ignored.
void install_unless_ignored(int number, void (*handler)(int)) {
  struct sigaction current;
  sigaction(number, nullptr, &current);
  if (current.sa_handler != SIG_IGN) install(number, handler);
}

void prepare_restore() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  atexit(restore_terminal);
  install_unless_ignored(SIGTERM, on_fatal_signal);
  install_unless_ignored(SIGHUP, on_fatal_signal);
  install(SIGQUIT, on_fatal_signal);
  install(SIGTSTP, on_stop);
  install(SIGCONT, on_continue);
}

}  // namespace

bool output_is_terminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void terminal_raw_input() {
  if (input_is_raw || isatty(STDIN_FILENO) != 1) return;
  if (tcgetattr(STDIN_FILENO, &original_input) != 0) return;
  prepare_restore();
  input_is_raw = 1;
  apply_raw_input();
}

void terminal_output_changed() {
  if (output_changed) return;
  prepare_restore();
  output_changed = 1;
}
