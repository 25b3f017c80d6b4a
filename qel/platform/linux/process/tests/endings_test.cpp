// The process's endings, each in a child of its own so that its handlers and its death stay there:
// what a signal puts back, what it leaves alone, and the keyboard lock.
#include "qel/platform/linux/process/endings.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/pseudo_terminal.h"

namespace process {
namespace {

tcflag_t local_flags(int master) {
  termios settings{};
  tcgetattr(master, &settings);  // a pseudo-terminal pair shares its settings
  return settings.c_lflag;
}

// Runs body in a child and returns how the child ended.
template <typename Body>
int in_child(Body body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  if (child < 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// As the serial device holds its line: raw, exclusive, registered.
void hold_raw(const std::string& path) {
  int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios found{};
  if (descriptor < 0 || tcgetattr(descriptor, &found) != 0) _exit(1);
  device_held(descriptor, found);
  termios raw = found;
  cfmakeraw(&raw);
  tcsetattr(descriptor, TCSANOW, &raw);
  ::ioctl(descriptor, TIOCEXCL);
}

TEST(Endings, ASignalThatEndsTheProgramPutsTheDeviceBackAndClearsItsHold) {
  for (int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    line::PseudoTerminal pty;
    tcflag_t before = local_flags(pty.master);
    ASSERT_NE(before & ICANON, 0u);
    int status = in_child([&] {
      take_signals();
      hold_raw(pty.path);
      raise(number);
      _exit(2);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << number << ": " << status;
    EXPECT_EQ(local_flags(pty.master), before) << number;
    EXPECT_FALSE(pty.held_exclusively()) << number;
  }
}

TEST(Endings, TheNormalEndPutsTheDeviceBackToo) {
  line::PseudoTerminal pty;
  tcflag_t before = local_flags(pty.master);
  int status = in_child([&] {
    hold_raw(pty.path);
    std::exit(3);  // as a return from main: the handlers registered at exit run
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_EQ(local_flags(pty.master), before);
  EXPECT_FALSE(pty.held_exclusively());
}

TEST(Endings, ASignalIgnoredAtTheStartStaysIgnoredAndLeavesTheDeviceAlone) {
  // As under nohup: a hang-up must neither end the program nor put the line back to cooked mode.
  line::PseudoTerminal pty;
  int status = in_child([&] {
    signal(SIGHUP, SIG_IGN);
    take_signals();
    hold_raw(pty.path);
    say_when_interrupted("interrupted\n");
    raise(SIGHUP);
    device_released();  // the device stays as the program set it
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(local_flags(pty.master) & ICANON, 0u);
}

TEST(Endings, ADeviceReleasedIsLeftAsTheLineLeftIt) {
  line::PseudoTerminal pty;
  int status = in_child([&] {
    hold_raw(pty.path);
    device_released();
    raise(SIGTERM);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(local_flags(pty.master) & ICANON, 0u);
}

volatile sig_atomic_t breaks_seen = 0;
int count_break() {
  breaks_seen = breaks_seen + 1;
  return 1;  // go on, as the program's break handler does
}

TEST(Endings, BreakQuitAndStopDoNothingWhileTheKeysAreLockedAndComeBackAfter) {
  int status = in_child([] {
    on_break(count_break);
    lock_keys();
    lock_keys();
    if (!keys_locked()) _exit(10);
    // Unlocked, these would end or stop the program.
    raise(SIGINT);
    raise(SIGQUIT);
    raise(SIGTSTP);
    if (breaks_seen != 0) _exit(11);
    unlock_keys();
    if (keys_locked()) _exit(12);
    raise(SIGINT);
    if (breaks_seen != 1) _exit(13);
    raise(SIGQUIT);
    _exit(14);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT) << status;
}

}  // namespace
}  // namespace process
