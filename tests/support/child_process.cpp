#include "tests/support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

long long now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's environment with the given entries set over it or left out.
std::vector<std::string> environment_with(const std::vector<std::string>& given) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const bool replaced = std::any_of(given.begin(), given.end(),
                                      [&](const std::string& other) { return name_of(other) == name_of(entry); });
    if (!replaced) environment.push_back(entry);
  }
  for (const std::string& entry : given) {
    if (entry.find('=') != std::string::npos) environment.push_back(entry);
  }
  return environment;
}

// The program's file: a name with a slash as it stands, any other looked up in the PATH of the
// program's own environment, so that a test can put its programs first. Empty when not found.
std::string program_file(const std::string& program, const std::vector<std::string>& environment) {
  if (program.find('/') != std::string::npos) return program;
  std::string path = "/usr/bin:/bin";
  for (const std::string& entry : environment) {
    if (entry.rfind("PATH=", 0) == 0) path = entry.substr(5);
  }
  std::istringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int open_new_file(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void close_if_open(int descriptor) {
  if (descriptor >= 0) close(descriptor);
}

// Closes the parent's copies of the child's streams, each once: several may be one descriptor.
void close_each_once(std::vector<int> descriptors) {
  std::sort(descriptors.begin(), descriptors.end());
  descriptors.erase(std::unique(descriptors.begin(), descriptors.end()), descriptors.end());
  for (int descriptor : descriptors) close_if_open(descriptor);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options) {
  start(program, arguments, options);
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
  ChildOptions options;
  options.environment = environment;
  start(program, arguments, options);
}

void ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options) {
  // Everything the child needs is made here, before the fork: between fork and exec a child of a
  // test with threads may call only what is safe after a fork.
  std::vector<std::string> environment = environment_with(options.environment);
  const std::string file = program_file(program, environment);
  if (file.empty()) {
    output_ = "cannot find " + program + " in PATH\n";
    return;
  }
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argument_pointers = pointers_to(argv);
  std::vector<char*> environment_pointers = pointers_to(environment);

  int input = -1, input_feed = -1, output = -1, errors = -1, terminal_side = -1;
  if (options.on_terminal) {
    winsize size = {25, 80, 0, 0};
    if (openpty(&terminal_, &terminal_side, nullptr, nullptr, &size) != 0) {
      output_ = "cannot make a pseudo-terminal for " + program + "\n";
      return;
    }
    fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    fcntl(terminal_side, F_SETFD, FD_CLOEXEC);
    input = output = errors = terminal_side;
    output_pipe_ = terminal_;
  } else {
    int feed[2] = {-1, -1};
    if (options.input.empty()) {
      input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    } else if (pipe2(feed, O_CLOEXEC) == 0) {
      input = feed[0];
      input_feed = feed[1];
    }
    int drain[2] = {-1, -1};
    if (!options.output_file.empty()) {
      output = open_new_file(options.output_file);
    } else if (pipe2(drain, O_CLOEXEC) == 0) {
      output = drain[1];
      output_pipe_ = drain[0];
    }
    if (options.errors == ChildOptions::Errors::with_output) errors = output;
    if (options.errors == ChildOptions::Errors::to_file) errors = open_new_file(options.errors_file);
  }
  const bool errors_wanted = options.errors != ChildOptions::Errors::to_the_test || options.on_terminal;
  if (input < 0 || output < 0 || (errors_wanted && errors < 0)) {
    output_ = "cannot make the standard streams of " + program + "\n";
    close_each_once({input, input_feed, output, errors, terminal_side});
    return;
  }

  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    if (options.on_terminal) ioctl(terminal_side, TIOCSCTTY, 0);
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    if (errors_wanted) dup2(errors, STDERR_FILENO);
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(127);
    char opened = 0;
    if (options.gate >= 0 && read(options.gate, &opened, 1) != 1) _exit(126);
    execve(file.c_str(), argument_pointers.data(), environment_pointers.data());
    _exit(127);
  }
  close_each_once({input, output, errors, terminal_side});
  started_ = pid_ > 0;
  if (!started_) output_ = "cannot start " + program + "\n";
  if (input_feed >= 0) {
    // The input is a few bytes: it fits the pipe. A program that has already ended must not take
    // the test down with SIGPIPE; it is ignored for this write alone, after the fork.
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    if (write(input_feed, options.input.data(), options.input.size()) < 0) output_ += "cannot write the input\n";
    sigaction(SIGPIPE, &previous, nullptr);
    close(input_feed);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) reap(true);
  if (output_pipe_ >= 0 && output_pipe_ != terminal_) close(output_pipe_);
  close_if_open(terminal_);
}

void ChildProcess::send(int number) const {
  if (pid_ > 0) kill(pid_, number);
}

void ChildProcess::type(const std::string& keys) {
  if (terminal_ < 0 || write(terminal_, keys.data(), keys.size()) < 0) output_ += "<typing failed>";
}

bool ChildProcess::read_some(int timeout_ms) {
  if (output_pipe_ < 0) return false;
  pollfd wait{output_pipe_, POLLIN, 0};
  if (poll(&wait, 1, timeout_ms) != 1) return false;
  char buffer[4096];
  ssize_t got = read(output_pipe_, buffer, sizeof buffer);
  if (got <= 0) {
    // A terminal says EIO once the program's side is gone, and stays open for its settings.
    if (output_pipe_ != terminal_) close(output_pipe_);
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

bool ChildProcess::ended_within(int timeout_ms) {
  // Once waited for, the program is gone: wait4 on pid -1 would reap any child at all.
  if (pid_ <= 0) return true;
  long long give_up = now_ms() + timeout_ms;
  for (;;) {
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid_) {
      reap(false);
      return true;
    }
    long long left = give_up - now_ms();
    if (left <= 0) return false;
    int slice = static_cast<int>(std::min(left, 20LL));
    if (!read_some(slice) && output_pipe_ < 0) usleep(static_cast<useconds_t>(std::min(slice, 10)) * 1000);
  }
}

int ChildProcess::wait(int timeout_ms) {
  if (!ended_within(timeout_ms)) stop();
  return ended_with_;
}

void ChildProcess::stop() {
  if (pid_ > 0) reap(true);
}

void ChildProcess::reap(bool kill_first) {
  // The session's number is the program's own: while its zombie is not reaped the number stays
  // its, so what it left running can be ended without reaching anyone else. The program itself
  // is killed by its pid as well, in case it has not made its session yet.
  kill(-pid_, SIGKILL);
  if (kill_first) kill(pid_, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid_, &status, 0, &usage);
  pid_ = -1;
  while (read_some(0)) {
  }
  cpu_seconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  ended_by_signal_ = !kill_first && WIFSIGNALED(status);
  ended_with_ = kill_first ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
