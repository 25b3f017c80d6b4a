#include "qel/platform/linux/process/endings.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace process {
namespace {

// Read by the handler: plain values, each set before the state it describes is in force.
volatile sig_atomic_t taken = 0;
volatile sig_atomic_t terminal_is_changed = 0;
termios terminal_found;
termios terminal_wanted;
volatile sig_atomic_t screen_is_changed = 0;
volatile sig_atomic_t device = -1;
termios device_found;
const char* volatile interrupted_text = nullptr;
volatile sig_atomic_t interrupted_length = 0;
volatile sig_atomic_t keys_are_locked = 0;
int (*volatile break_handler)() = nullptr;

const char reset_screen[] = "\x1b[0m\x1b[?25h";

void write_all(int descriptor, const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t done = ::write(descriptor, text, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    length -= static_cast<std::size_t>(done);
  }
}

void restore_terminal() {
  if (terminal_is_changed) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_found);
  if (screen_is_changed) write_all(STDOUT_FILENO, reset_screen, sizeof reset_screen - 1);
}

// Only async-signal-safe calls: this also runs inside the handler.
void restore_all() {
  int held = device;
  if (held >= 0) {
    tcsetattr(held, TCSANOW, &device_found);
    ::ioctl(held, TIOCNXCL);
  }
  restore_terminal();
}

// Puts everything back and ends the program of the same signal, so its parent sees the real cause.
void end_of(int number) {
  const char* text = interrupted_text;
  if (text != nullptr) write_all(STDERR_FILENO, text, static_cast<std::size_t>(interrupted_length));
  restore_all();
  signal(number, SIG_DFL);
  raise(number);  // delivered as the handler returns
}

void on_signal(int number) {
  int saved_errno = errno;
  bool keys_free = keys_are_locked == 0;
  switch (number) {
    case SIGINT:
      if (!keys_free) break;
      if (break_handler == nullptr) {
        end_of(number);
      } else if (break_handler() == 0) {
        // The break handler asked to stop, as DOS ends a program whose handler says so.
        restore_all();
        _exit(128 + SIGINT);
      }
      break;
    case SIGQUIT:
      if (keys_free) end_of(number);
      break;
    case SIGTSTP:
      if (!keys_free) break;
      restore_terminal();  // the shell has its terminal while we are stopped
      kill(getpid(), SIGSTOP);
      if (terminal_is_changed) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_wanted);
      break;
    default: end_of(number);
  }
  errno = saved_errno;
}

void install(int number, bool unless_ignored) {
  struct sigaction current = {};
  sigaction(number, nullptr, &current);
  if (unless_ignored && current.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

void restore_at_exit() { restore_all(); }

}  // namespace

void take_signals() {
  if (taken) return;
  taken = 1;
  std::atexit(restore_at_exit);
  signal(SIGPIPE, SIG_IGN);
  install(SIGTERM, true);
  install(SIGHUP, true);
  install(SIGINT, false);
  install(SIGQUIT, false);
  install(SIGTSTP, false);
}

void terminal_changed(const termios& found, const termios& wanted) {
  take_signals();
  terminal_found = found;
  terminal_wanted = wanted;
  terminal_is_changed = 1;
}

void screen_changed() {
  take_signals();
  screen_is_changed = 1;
}

void device_held(int descriptor, const termios& found) {
  take_signals();
  device_found = found;
  device = descriptor;
}

void device_released() { device = -1; }

void say_when_interrupted(const char* text) {
  take_signals();
  interrupted_length = static_cast<sig_atomic_t>(std::strlen(text));
  interrupted_text = text;
}

void stop_saying() { interrupted_text = nullptr; }

void lock_keys() {
  take_signals();
  keys_are_locked = 1;
}

void unlock_keys() {
  if (!keys_are_locked) return;
  // Keys typed during the lock are gone, as they are on the PC.
  if (isatty(STDIN_FILENO)) tcflush(STDIN_FILENO, TCIFLUSH);
  keys_are_locked = 0;
}

bool keys_locked() { return keys_are_locked != 0; }

void on_break(int (*handler)()) {
  take_signals();
  break_handler = handler;
}

void restore_everything() { restore_all(); }

}  // namespace process
