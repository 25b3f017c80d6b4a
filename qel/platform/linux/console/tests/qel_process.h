// Runs the qel program as a user would, with its standard input from a pipe or a pseudo-terminal,
// and collects what it wrote.
#pragma once

#include <string>
#include <vector>

struct QelRun {
  std::string output;
  int exit_status = -1;  // -1 when it had to be killed
};

// Standard input and output are pipes; the input is written and closed before the program runs.
QelRun run_qel_with_pipes(const std::vector<std::string>& arguments, const std::string& input);

// A program on a pseudo-terminal: what it writes can be waited for, keys typed and signals sent.
class QelOnTerminal {
 public:
  explicit QelOnTerminal(const std::vector<std::string>& arguments);
  ~QelOnTerminal();
  QelOnTerminal(const QelOnTerminal&) = delete;
  QelOnTerminal& operator=(const QelOnTerminal&) = delete;

  // Reads until the output contains the text; false after the patience (or the given time) without it.
  bool wait_for(const std::string& text);
  bool wait_for(const std::string& text, int milliseconds);
  void type(const std::string& keys);
  // The exit status, once the program has ended (reading what is left of its output).
  int finish();
  const std::string& output() const { return output_; }
  // Whether the terminal echoes and collects lines, as a shell leaves it.
  bool terminal_is_cooked() const;

 private:
  bool read_some(int milliseconds);
  int master_ = -1;
  int child_ = -1;
  std::string output_;
};
