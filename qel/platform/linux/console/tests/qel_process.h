// Runs the qel program as a user would, with its standard input from a pipe or a pseudo-terminal,
// and collects what it wrote.
#pragma once

#include <string>
#include <vector>

#include "tests/support/child_process.h"

struct QelRun {
  std::string output;
  int exit_status = -1;  // -1 when it had to be killed
};

// Standard input and output are pipes; the input is written and closed before the program runs.
QelRun run_qel_with_pipes(const std::vector<std::string>& arguments, const std::string& input);

// The program on a pseudo-terminal: what it writes can be waited for and keys typed.
class QelOnTerminal {
 public:
  explicit QelOnTerminal(const std::vector<std::string>& arguments);

  // Reads until the output contains the text; false after the patience (or the given time) without it.
  bool wait_for(const std::string& text);
  bool wait_for(const std::string& text, int milliseconds);
  void type(const std::string& keys) { process_.type(keys); }
  // The exit status, once the program has ended (reading what is left of its output).
  int finish();
  const std::string& output() const { return process_.output(); }
  // Whether the terminal echoes and collects lines, as a shell leaves it.
  bool terminal_is_cooked() const;

 private:
  ChildProcess process_;
};
