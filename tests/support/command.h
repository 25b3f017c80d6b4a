#pragma once
// Runs a program to its end for the end-to-end tests of what users get: installed programs, the
// Debian package, the examples of the documentation.
#include <string>
#include <vector>

#include "tests/support/child_process.h"

struct CommandResult {
  int exit_status = -1;  // -1: killed by a signal, or stopped after the timeout
  bool timed_out = false;
  std::string output;  // standard output, and standard error unless told otherwise
};

// Runs argv[0] as ChildProcess does and waits at most timeout_seconds for its end.
CommandResult run_command(const std::vector<std::string>& argv, const ChildOptions& options = {},
                          int timeout_seconds = 60);
