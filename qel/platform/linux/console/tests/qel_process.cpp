#include "qel/platform/linux/console/tests/qel_process.h"

#include "tests/support/command.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace {

// Generous: the machine may be loaded by a parallel, sanitized test run.
const int patience_milliseconds = 20000;

[[noreturn]] void exec_qel(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = QEL_PROGRAM;
  argv.push_back(&program[0]);
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

QelRun run_qel_with_pipes(const std::vector<std::string>& arguments, const std::string& input) {
  std::vector<std::string> argv = {QEL_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  CommandOptions options;
  options.input = input;
  options.timeout_seconds = patience_milliseconds / 1000;
  options.standard_error_too = false;
  const CommandResult result = run_command(argv, options);
  return {result.output, result.exit_status};
}

QelOnTerminal::QelOnTerminal(const std::vector<std::string>& arguments) {
  struct winsize size = {25, 80, 0, 0};
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ == 0) exec_qel(arguments);
}

QelOnTerminal::~QelOnTerminal() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool QelOnTerminal::read_some(int milliseconds) {
  struct pollfd terminal = {master_, POLLIN, 0};
  if (poll(&terminal, 1, milliseconds) <= 0) return false;
  char buffer[4096];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  output_.append(buffer, static_cast<size_t>(count));
  return true;
}

bool QelOnTerminal::wait_for(const std::string& text) { return wait_for(text, patience_milliseconds); }

bool QelOnTerminal::wait_for(const std::string& text, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (output_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    read_some(50);
  }
  return true;
}

void QelOnTerminal::type(const std::string& keys) {
  if (write(master_, keys.data(), keys.size()) < 0) output_ += "<typing failed>";
}

int QelOnTerminal::finish() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_milliseconds);
  int status = 0;
  for (;;) {
    while (read_some(10)) {
    }
    if (waitpid(child_, &status, WNOHANG) == child_) break;
    if (std::chrono::steady_clock::now() > deadline) return -1;
  }
  while (read_some(10)) {
  }
  child_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool QelOnTerminal::terminal_is_cooked() const {
  struct termios settings;
  if (tcgetattr(master_, &settings) != 0) return false;
  return (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}
