#pragma once
// The keyboard lock as a Linux terminal user meets it: while the program has the machine, Ctrl-C,
// Ctrl-\ and Ctrl-Z (SIGINT, SIGQUIT, SIGTSTP) do nothing, and what was typed meanwhile is thrown
// away when the lock ends instead of reaching the shell later.
#include <csignal>

namespace line {

class LockedKeyboard {
 public:
  LockedKeyboard() = default;
  LockedKeyboard(const LockedKeyboard&) = delete;
  LockedKeyboard& operator=(const LockedKeyboard&) = delete;
  ~LockedKeyboard() { unlock(); }

  // Both may be called any number of times; only a change of state acts.
  void lock();
  void unlock();
  bool locked() const { return locked_; }

 private:
  static constexpr int signal_count = 3;
  static const int signals_[signal_count];
  struct sigaction found_[signal_count] = {};
  bool locked_ = false;
};

}  // namespace line
