#include "qel/platform/break_hook.h"

#include <signal.h>
#include <unistd.h>

// Ctrl-C reaches the program as SIGINT (the terminal keeps ISIG on in raw mode).
namespace {

volatile BreakHandler installed_handler = nullptr;

void on_interrupt(int) {
  // A handler that asks to stop ends the program, as DOS does when the break handler says so.
  if (installed_handler() == 0) _exit(128 + SIGINT);
}

}  // namespace

void break_hook_install(BreakHandler handler) {
  installed_handler = handler;
  struct sigaction action = {};
  action.sa_handler = on_interrupt;
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}
