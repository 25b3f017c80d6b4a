#pragma once
// A program run by a test: its standard output read as it comes, its exit status and CPU time. The
// one way the tests start a program they talk to while it runs.
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
 public:
  // Where the program's standard error goes: into the output read here, or to the test's own.
  enum class Errors { joined, to_the_test };

  // Starts program with arguments; extra_environment entries are "NAME=value" (an entry "NAME="
  // sets it empty). Standard input is /dev/null; standard error joins standard output unless told.
  // With a gate (the read end of a pipe), the program starts only once a byte can be read from it,
  // so that programs released together start as nearly at once as the system allows.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& extra_environment = {}, int gate = -1, Errors errors = Errors::joined);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // kills the program if it still runs

  pid_t pid() const { return pid_; }
  // Sends the signal to the program while it has not been waited for; never to anything else
  // (its pid is -1 once waited for, and kill(-1, ...) reaches every process).
  void send(int number) const;
  // Reads output until it holds text or timeout_ms passed; true when found.
  bool wait_for_output(const std::string& text, int timeout_ms);
  // The first line of output (without its newline), waiting at most timeout_ms.
  std::string first_line(int timeout_ms);
  // Waits for the end, at most timeout_ms (then kills it); returns the exit status, or -1 when
  // it had to be killed, or 128 + the signal that ended it; again the same once it has ended.
  int wait(int timeout_ms);
  const std::string& output() const { return output_; }
  // User and system CPU seconds of the ended program.
  double cpu_seconds() const { return cpu_seconds_; }

 private:
  bool read_some(int timeout_ms);

  pid_t pid_ = -1;
  int ended_with_ = -1;
  int output_pipe_ = -1;
  std::string output_;
  double cpu_seconds_ = 0;
};
