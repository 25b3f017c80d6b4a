// Runs a batch of DOS commands in a headless DOSBox and hands back the files they wrote.
// The session directory is drive C:. COM1 and COM2 can be nullmodem clients of TCP servers on this
// host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

class DosboxSession {
 public:
  DosboxSession();  // QEL_DOSBOX_KEEP in the environment leaves the session directory in place
  DosboxSession(const DosboxSession&) = delete;
  DosboxSession& operator=(const DosboxSession&) = delete;

  // Copies a host file into C:\ under the DOS name.
  void add_file_from(const std::string& dos_name, const std::string& host_path);
  void add_file(const std::string& dos_name, const std::string& contents);
  // COM1 (0x3F8, IRQ 4) or COM2 (0x2F8, IRQ 3) connects to 127.0.0.1:port when DOSBox starts.
  void connect_com_to(int com_number, uint16_t port);

  // Appends a line to the batch file.
  void command(const std::string& line);
  // Appends the lines that write the last program's exit status, in decimal, into a file.
  void record_exit_status(const std::string& dos_name);

  // Runs the batch and quits DOSBox; false if it was still running after the timeout and was killed.
  bool run(int timeout_seconds);

  // The file's contents as DOS left them; empty when it does not exist.
  std::string file(const std::string& dos_name) const;
  // What record_exit_status wrote: the number, or -1 when the file is missing.
  int exit_status(const std::string& dos_name) const;
  std::string directory() const { return scratch_.path().string(); }

 private:
  ScratchDirectory scratch_;
  std::vector<std::string> batch_;
  uint16_t com_ports_[2] = {0, 0};  // COM1, COM2; 0 for none
  int recorded_ = 0;
};
