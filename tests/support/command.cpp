#include "tests/support/command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The test's environment with the given variables set over it.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    bool replaced = false;
    for (const std::string& given : extra) {
      replaced = replaced || entry.compare(0, entry.find('=') + 1, given, 0, given.find('=') + 1) == 0;
    }
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// In the child: never returns.
[[noreturn]] void exec_in_child(std::vector<std::string> argv, std::vector<std::string> environment,
                                const std::string& directory) {
  setpgid(0, 0);
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
  std::vector<char*> arguments = pointers_to(argv);
  std::vector<char*> variables = pointers_to(environment);
  // PATH of the given environment, so that a test can put its programs first.
  for (const std::string& variable : environment) {
    if (variable.rfind("PATH=", 0) == 0) setenv("PATH", variable.c_str() + 5, 1);
  }
  execvpe(arguments[0], arguments.data(), variables.data());
  _exit(127);
}

int status_of(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

}  // namespace

CommandResult run_command(const std::vector<std::string>& argv, const CommandOptions& options) {
  CommandResult result;
  int input_pipe[2];
  int output_pipe[2];
  if (pipe(input_pipe) != 0 || pipe(output_pipe) != 0) {
    result.output = "cannot make pipes";
    return result;
  }
  const std::vector<std::string> environment = environment_with(options.environment);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input_pipe[0], STDIN_FILENO);
    dup2(output_pipe[1], STDOUT_FILENO);
    if (options.standard_error_too) dup2(output_pipe[1], STDERR_FILENO);
    close(input_pipe[0]);
    close(input_pipe[1]);
    close(output_pipe[0]);
    close(output_pipe[1]);
    exec_in_child(argv, environment, options.directory);
  }
  setpgid(pid, pid);  // also here, so that the group exists whichever side runs first
  close(input_pipe[0]);
  close(output_pipe[1]);
  // The input is a few bytes: it fits the pipe. A child that has already ended must not take the
  // test down with SIGPIPE; it is ignored for this write alone, after the fork, so no child inherits it.
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  if (!options.input.empty() && write(input_pipe[1], options.input.data(), options.input.size()) < 0) {
    result.output = "cannot write the input; ";
  }
  sigaction(SIGPIPE, &previous, nullptr);
  close(input_pipe[1]);

  const auto deadline = Clock::now() + std::chrono::seconds(options.timeout_seconds);
  fcntl(output_pipe[0], F_SETFL, O_NONBLOCK);
  int wait_status = 0;
  bool ended = false;
  for (;;) {
    struct pollfd output = {output_pipe[0], POLLIN, 0};
    poll(&output, 1, 100);
    char buffer[4096];
    ssize_t count;
    while ((count = read(output_pipe[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, count);
    if (ended) break;  // the output written before the end has been read
    ended = waitpid(pid, &wait_status, WNOHANG) == pid;
    if (!ended && Clock::now() > deadline) {
      result.timed_out = true;
      kill(-pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      ended = true;
    }
  }
  kill(-pid, SIGKILL);
  close(output_pipe[0]);
  result.exit_status = result.timed_out ? -1 : status_of(wait_status);
  return result;
}
