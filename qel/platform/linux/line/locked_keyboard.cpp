#include "locked_keyboard.h"

#include <termios.h>
#include <unistd.h>

namespace line {

const int LockedKeyboard::signals_[signal_count] = {SIGINT, SIGQUIT, SIGTSTP};

void LockedKeyboard::lock() {
  if (locked_) return;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < signal_count; ++i) sigaction(signals_[i], &ignore, &found_[i]);
  locked_ = true;
}

void LockedKeyboard::unlock() {
  if (!locked_) return;
  // Keys typed during the lock are gone, as they are on the PC.
  if (isatty(STDIN_FILENO)) tcflush(STDIN_FILENO, TCIFLUSH);
  for (int i = 0; i < signal_count; ++i) sigaction(signals_[i], &found_[i], nullptr);
  locked_ = false;
}

}  // namespace line
