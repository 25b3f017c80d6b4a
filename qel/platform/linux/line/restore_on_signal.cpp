/*
 * Keeps a handler in front of those already set for SIGTERM and SIGHUP, so that a fatal signal
 * first restores the armed terminal settings and writes the given text. Arming and saying are
 * independent: either one installs the handler, and it is taken out only when both have ended. The
 * handler reads shared globals, so the order in which they are written matters.
 */
#include "restore_on_signal.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace line {
namespace {

const int fatal_signals[] = {SIGTERM, SIGHUP};
constexpr int fatal_signal_count = sizeof fatal_signals / sizeof fatal_signals[0];

// Read by the handler: only plain values, set before the handler is installed.
volatile sig_atomic_t armed_descriptor = -1;
termios armed_settings;
const char* volatile said_text = nullptr;
volatile sig_atomic_t said_length = 0;
struct sigaction chained[fatal_signal_count];

int slot_of(int number) {
  for (int i = 0; i < fatal_signal_count; ++i)
    if (fatal_signals[i] == number) return i;
  return 0;
}

bool active() { return armed_descriptor >= 0 || said_text != nullptr; }

void on_fatal_signal(int number) {
  if (armed_descriptor >= 0) tcsetattr(armed_descriptor, TCSANOW, &armed_settings);
  if (said_text != nullptr) {
    ssize_t ignored = write(STDERR_FILENO, said_text, static_cast<size_t>(said_length));
    (void)ignored;
  }
  const struct sigaction& next = chained[slot_of(number)];
  if (next.sa_handler != SIG_DFL && next.sa_handler != SIG_IGN) {
    next.sa_handler(number);
    return;
  }
  // The signal is blocked while its handler runs, so the raised one arrives on return and ends the
  // process as a death by that signal.
  signal(number, SIG_DFL);
  raise(number);
}

void install_in_front(int slot) {
  struct sigaction current = {};
  sigaction(fatal_signals[slot], nullptr, &current);
  // Saving our own handler as the previous one would make it call itself without end.
  if (current.sa_handler == on_fatal_signal || current.sa_handler == SIG_IGN) return;
  // Saved before ours goes in, because the handler may run at once and reads it.
  chained[slot] = current;
  struct sigaction ours = {};
  ours.sa_handler = on_fatal_signal;
  sigemptyset(&ours.sa_mask);
  sigaction(fatal_signals[slot], &ours, nullptr);
}

void install_all() {
  for (int slot = 0; slot < fatal_signal_count; ++slot) install_in_front(slot);
}

void uninstall_when_idle() {
  if (active()) return;
  for (int slot = 0; slot < fatal_signal_count; ++slot) {
    struct sigaction current = {};
    sigaction(fatal_signals[slot], nullptr, &current);
    // A handler installed later by someone else is left in place.
    if (current.sa_handler == on_fatal_signal) sigaction(fatal_signals[slot], &chained[slot], nullptr);
  }
}

}  // namespace

void restore_on_signal_arm(int descriptor, const termios& settings) {
  // Settings go before the descriptor, which is what the handler tests: on a first arm, a signal
  // between the two lines finds nothing to restore.
  armed_settings = settings;
  armed_descriptor = descriptor;
  install_all();
}

void restore_on_signal_say(const char* text) {
  said_length = static_cast<sig_atomic_t>(std::strlen(text));
  said_text = text;
  install_all();
}

void restore_on_signal_keep_armed() {
  if (active()) install_all();
}

void restore_on_signal_disarm() {
  if (armed_descriptor < 0) return;
  armed_descriptor = -1;
  uninstall_when_idle();
}

void restore_on_signal_stop_saying() {
  if (said_text == nullptr) return;
  said_text = nullptr;
  uninstall_when_idle();
}

}  // namespace line
