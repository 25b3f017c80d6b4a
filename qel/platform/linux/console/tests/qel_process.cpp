/*
 * Starts the program under test in one of two ways: run_qel_with_pipes hands over all the input
 * and returns when the run is over, while QelOnTerminal keeps the child process, so a test can
 * alternate between waiting for text and typing before it calls finish.
 */
#include "qel/platform/linux/console/tests/qel_process.h"

#include <termios.h>

#include "tests/support/command.h"

namespace {

// Generous: the machine may be loaded by a parallel, sanitized test run.
const int patience_milliseconds = 20000;

ChildOptions on_terminal() {
  ChildOptions options;
  options.on_terminal = true;
  return options;
}

}  // namespace

QelRun run_qel_with_pipes(const std::vector<std::string>& arguments, const std::string& input) {
  std::vector<std::string> argv = {QEL_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildOptions options;
  options.input = input;
  options.errors = ChildOptions::Errors::to_the_test;
  // The limit is passed in seconds here: 20000 / 1000 gives 20.
  const CommandResult result = run_command(argv, options, patience_milliseconds / 1000);
  return {result.output, result.exit_status};
}

QelOnTerminal::QelOnTerminal(const std::vector<std::string>& arguments)
    : process_(QEL_PROGRAM, arguments, on_terminal()) {}

bool QelOnTerminal::wait_for(const std::string& text) { return wait_for(text, patience_milliseconds); }

bool QelOnTerminal::wait_for(const std::string& text, int milliseconds) {
  return process_.wait_for_output(text, milliseconds);
}

int QelOnTerminal::finish() {
  const int status = process_.wait(patience_milliseconds);
  // Asked after the wait, when the end is known; a child ended by a signal has no exit status of
  // its own.
  return process_.ended_by_signal() ? -1 : status;
}

bool QelOnTerminal::terminal_is_cooked() const {
  struct termios settings;
  if (tcgetattr(process_.terminal(), &settings) != 0) return false;
  // Both bits have to be set; either one alone still counts as raw.
  return (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}
