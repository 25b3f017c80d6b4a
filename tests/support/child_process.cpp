#include "tests/support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extra_environment, int gate, Errors errors) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    int null_input = open("/dev/null", O_RDONLY);
    dup2(null_input, STDIN_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    if (errors == Errors::joined) dup2(ends[1], STDERR_FILENO);
    for (const std::string& entry : extra_environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char opened = 0;
    if (gate >= 0 && read(gate, &opened, 1) != 1) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(ends[1]);
  output_pipe_ = ends[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_pipe_ >= 0) close(output_pipe_);
}

void ChildProcess::send(int number) const {
  if (pid_ > 0) kill(pid_, number);
}

bool ChildProcess::read_some(int timeout_ms) {
  if (output_pipe_ < 0) return false;
  pollfd wait{output_pipe_, POLLIN, 0};
  if (poll(&wait, 1, timeout_ms) != 1) return false;
  char buffer[4096];
  ssize_t got = read(output_pipe_, buffer, sizeof buffer);
  if (got <= 0) {
    close(output_pipe_);
    output_pipe_ = -1;
    return false;
  }
  output_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool ChildProcess::wait_for_output(const std::string& text, int timeout_ms) {
  long long give_up = now_ms() + timeout_ms;
  while (output_.find(text) == std::string::npos) {
    long long left = give_up - now_ms();
    if (left <= 0 || (!read_some(static_cast<int>(left)) && output_pipe_ < 0)) break;
  }
  return output_.find(text) != std::string::npos;
}

std::string ChildProcess::first_line(int timeout_ms) {
  if (!wait_for_output("\n", timeout_ms)) return "";
  return output_.substr(0, output_.find('\n'));
}

int ChildProcess::wait(int timeout_ms) {
  // Once waited for, the program is gone: asking again gives what it ended with. wait4 on pid -1
  // would reap any child at all, and kill(-1, ...) would reach every process.
  if (pid_ <= 0) return ended_with_;
  long long give_up = now_ms() + timeout_ms;
  int status = 0;
  rusage usage{};
  for (;;) {
    pid_t ended = wait4(pid_, &status, WNOHANG, &usage);
    if (ended == pid_) break;
    if (now_ms() >= give_up) {
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &usage);
      pid_ = -1;
      ended_with_ = -1;
      return ended_with_;
    }
    if (!read_some(20) && output_pipe_ < 0) usleep(10000);
  }
  pid_ = -1;
  while (read_some(0)) {
  }
  cpu_seconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  ended_with_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ended_with_;
}
