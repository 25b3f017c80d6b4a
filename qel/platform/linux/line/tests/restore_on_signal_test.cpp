#include "restore_on_signal.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pseudo_terminal.h"
#include "serial_device.h"

namespace line {
namespace {

tcflag_t local_flags(int master) {
  termios settings{};
  tcgetattr(master, &settings);  // a pseudo-terminal pair shares its settings
  return settings.c_lflag;
}

// Opens the device in a child, installs `later` as the console would, and ends it with SIGTERM.
int terminated_child(const std::string& path, void (*later)(int)) {
  pid_t child = fork();
  if (child == 0) {
    std::string error;
    auto device = SerialDevice::open(path, 115200, error);
    if (!device) _exit(1);
    if (later != nullptr) {
      signal(SIGTERM, later);
      restore_on_signal_keep_armed();
    }
    raise(SIGTERM);
    _exit(2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

void console_restore(int number) {
  // What a console's own restore does last: end the program of the same signal.
  signal(number, SIG_DFL);
  raise(number);
}

TEST(RestoreOnSignal, ADeviceIsPutBackWhenASignalEndsTheProgram) {
  for (void (*later)(int) : {static_cast<void (*)(int)>(nullptr), console_restore}) {
    PseudoTerminal pty;
    tcflag_t before = local_flags(pty.master);
    ASSERT_NE(before & ICANON, 0u);
    int status = terminated_child(pty.path, later);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(local_flags(pty.master), before);
  }
}

TEST(RestoreOnSignal, ASignalIgnoredAtTheStartStaysIgnoredAndLeavesTheDeviceAlone) {
  // As under nohup: a hang-up must neither end the program nor put the line back to cooked mode.
  PseudoTerminal pty;
  pid_t child = fork();
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    std::string error;
    auto device = SerialDevice::open(pty.path, 115200, error);
    if (!device) _exit(1);
    restore_on_signal_say("interrupted\n");
    restore_on_signal_keep_armed();
    raise(SIGHUP);
    _exit(0);  // the device stays as the program set it
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(local_flags(pty.master) & ICANON, 0u);
}

TEST(RestoreOnSignal, DisarmingGivesTheSignalBackToWhoeverHadIt) {
  struct sigaction before = {};
  sigaction(SIGHUP, nullptr, &before);
  {
    PseudoTerminal pty;
    std::string error;
    auto device = SerialDevice::open(pty.path, 115200, error);
    ASSERT_NE(device, nullptr) << error;
    struct sigaction armed = {};
    sigaction(SIGHUP, nullptr, &armed);
    EXPECT_NE(armed.sa_handler, before.sa_handler);
  }
  struct sigaction after = {};
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace line
