#pragma once
// Runs programs for the end-to-end tests of what users get: installed programs, the Debian
// package, the examples of the documentation.
#include <string>
#include <sys/types.h>
#include <vector>

struct CommandOptions {
  std::string directory;                 // empty: the test's own
  std::vector<std::string> environment;  // NAME=VALUE, added to the test's own environment
  std::string input;                     // standard input, then its end
  int timeout_seconds = 60;
  bool standard_error_too = true;  // false: standard error goes to the test's own
};

struct CommandResult {
  int exit_status = -1;  // -1: killed by a signal, or stopped after the timeout
  bool timed_out = false;
  std::string output;  // standard output, and standard error unless told otherwise
};

// Runs argv[0] (looked up in PATH) in a process group of its own. Once it has ended, whatever
// it left running in the background is ended too.
CommandResult run_command(const std::vector<std::string>& argv, const CommandOptions& options = {});
