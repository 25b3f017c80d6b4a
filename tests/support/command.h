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
};

struct CommandResult {
  int exit_status = -1;  // -1: killed by a signal, or stopped after the timeout
  bool timed_out = false;
  std::string output;  // standard output and standard error together
};

// Runs argv[0] (looked up in PATH) in a process group of its own. Once it has ended, whatever
// it left running in the background is ended too.
CommandResult run_command(const std::vector<std::string>& argv, const CommandOptions& options = {});

// A program left running while a test drives it; its output goes to a file.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& argv, const std::string& output_file);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // The exit status once the process has ended within the time, -1 otherwise (it is then killed).
  int wait(int timeout_seconds);

 private:
  pid_t pid_ = -1;
};

// The first line of a file once it is there, or empty after the timeout.
std::string wait_for_first_line(const std::string& path, int timeout_seconds);
