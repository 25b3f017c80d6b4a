#pragma once
// A program run by a test: its output read as it comes, its exit status and CPU time. The one way
// the tests start a program, whether they talk to it while it runs or only wait for its end.
#include <string>
#include <sys/types.h>
#include <vector>

struct ChildOptions {
  // "NAME=value" entries set over the test's own environment ("NAME=" sets it empty); an entry
  // "NAME" without "=" leaves the variable out. The program is looked up in the PATH given here.
  std::vector<std::string> environment;
  std::string directory;  // where it runs; empty: where the test runs
  std::string input;      // its standard input, then the end; empty: /dev/null
  // Where standard output goes: empty, read here; else that file, made anew.
  std::string output_file;
  // Where standard error goes: with the output, the test's own, or errors_file (made anew).
  enum class Errors { with_output, to_the_test, to_file } errors = Errors::with_output;
  std::string errors_file;
  // A pseudo-terminal of 80 x 25, its controlling terminal, as standard input, output and error:
  // the output is read from it and type() writes to it.
  bool on_terminal = false;
  // With a gate (the read end of a pipe), the program starts only once a byte can be read from it,
  // so that programs released together start as nearly at once as the system allows.
  int gate = -1;
};

class ChildProcess {
 public:
  // The program runs in a session of its own: it never takes the test's terminal, and whatever it
  // leaves running ends with it.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const ChildOptions& options);
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // kills the program if it still runs

  // False when the program could not be found or started; its end is then 127 (as a shell says).
  bool started() const { return started_; }
  pid_t pid() const { return pid_; }
  // Sends the signal to the program while it has not been waited for; never to anything else
  // (its pid is -1 once waited for, and kill(-1, ...) reaches every process).
  void send(int number) const;
  // Keys typed on its terminal (with ChildOptions::on_terminal).
  void type(const std::string& keys);
  // The terminal's master side, for its settings; -1 without one.
  int terminal() const { return terminal_; }

  // Reads output until it holds text or timeout_ms passed; true when found.
  bool wait_for_output(const std::string& text, int timeout_ms);
  // The first line of output (without its newline), waiting at most timeout_ms.
  std::string first_line(int timeout_ms);
  // Reads output for at most timeout_ms while the program runs; true once it has ended.
  bool ended_within(int timeout_ms);
  // Waits for the end, at most timeout_ms (then kills it); returns the exit status, or -1 when
  // it had to be killed, or 128 + the signal that ended it; again the same once it has ended.
  int wait(int timeout_ms);
  // Kills it now if it still runs; its end is then -1.
  void stop();
  bool ended_by_signal() const { return ended_by_signal_; }
  const std::string& output() const { return output_; }
  // User and system CPU seconds of the ended program.
  double cpu_seconds() const { return cpu_seconds_; }

 private:
  void start(const std::string& program, const std::vector<std::string>& arguments, const ChildOptions& options);
  bool read_some(int timeout_ms);
  void reap(bool kill_first);

  bool started_ = false;
  pid_t pid_ = -1;
  int ended_with_ = 127;
  bool ended_by_signal_ = false;
  int output_pipe_ = -1;  // the pipe or the terminal the output is read from
  int terminal_ = -1;
  std::string output_;
  double cpu_seconds_ = 0;
};
