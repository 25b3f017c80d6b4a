/*
 * Runs one program through ChildProcess and sorts its end into a result; argv must not be empty,
 * since at(0) throws otherwise.
 */
#include "tests/support/command.h"

CommandResult run_command(const std::vector<std::string>& argv, const ChildOptions& options, int timeout_seconds) {
  ChildProcess process(argv.at(0), {argv.begin() + 1, argv.end()}, options);
  const int status = process.wait(timeout_seconds * 1000);
  CommandResult result;
  result.timed_out = status == -1;
  result.exit_status = process.ended_by_signal() ? -1 : status;
  result.output = process.output();
  return result;
}
