#include "modem_sim_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

const int start_timeout_ms = 10000;

// The first line the child writes, or an empty text after the timeout.
std::string first_line(int descriptor) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(start_timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd watched{descriptor, POLLIN, 0};
    if (poll(&watched, 1, 50) <= 0) continue;
    char c;
    if (read(descriptor, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

}  // namespace

ModemSimProcess::ModemSimProcess(const std::string& program, const std::vector<std::string>& options,
                                 const std::string& report_path, Line line) {
  std::vector<std::string> arguments = {program, "--report", report_path};
  if (line == Line::tcp) {
    arguments.insert(arguments.end(), {"--listen", "127.0.0.1:0"});
  } else {
    arguments.push_back("--pty");
  }
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int output[2];
  if (pipe(output) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(output[0]);
    return;
  }
  // "127.0.0.1:PORT" or "/dev/pts/N"
  const std::string shown = first_line(output[0]);
  close(output[0]);
  if (line == Line::pty) {
    terminal_ = shown;
    return;
  }
  const size_t colon = shown.rfind(':');
  if (colon != std::string::npos) port_ = static_cast<uint16_t>(std::atoi(shown.c_str() + colon + 1));
}

ModemSimProcess::~ModemSimProcess() {
  if (pid_ > 0) finish(0);
}

int ModemSimProcess::finish(int timeout_seconds) {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int wait_status = 0;
  for (;;) {
    if (waitpid(pid_, &wait_status, WNOHANG) == pid_) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &wait_status, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}
