// Boots the tests' small DOS in a machine model (QEMU or Bochs, Debian's builds) and runs its
// commands; COM1 can lead to a pseudo-terminal or a TCP server of this host, COM2 leads nowhere.
// What the DOS says on the debug port comes back as a DosReport.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/pc_models/dos_disk.h"
#include "tests/pc_models/dos_report.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

enum class PcModel { qemu, bochs };

const char* pc_model_name(PcModel model);

class PcModelSession {
 public:
  explicit PcModelSession(PcModel model);

  DosDisk& disk() { return disk_; }
  // QEMU opens the terminal as a host serial device and sets its rate from the guest's divisor.
  void connect_com1_to_terminal(const std::string& path) { com1_terminal_ = path; }
  // Bochs's socket mode: COM1 is a client of 127.0.0.1:port.
  void connect_com1_to_tcp(uint16_t port) { com1_port_ = port; }

  // Boots and runs every command; true when the DOS got to the end of its list. Otherwise
  // problem() says why: a model that is not installed or did not start, a fault of the DOS, or the
  // model still running after the timeout (it is then ended).
  bool run(int timeout_seconds);
  const DosReport& report() const { return report_; }
  const std::string& problem() const { return problem_; }
  double seconds() const { return seconds_; }  // from start to end of the model
  // Bochs's log, where its serial port notes every byte and every rate change with COM1 connected.
  std::string model_log() const;
  std::string directory() const { return scratch_.path().string(); }

 private:
  bool start(const std::string& disk_path, const std::string& debug_path);

  PcModel model_;
  ScratchDirectory scratch_;
  DosDisk disk_;
  std::string com1_terminal_;
  uint16_t com1_port_ = 0;
  std::unique_ptr<ChildProcess> process_;
  DosReport report_;
  std::string problem_;
  double seconds_ = 0;
};

// Bochs's serial log (socket mode) as events in order: each byte sent or received on COM1 with the bit rate the
// port was set to at that moment.
struct SerialEvent {
  bool sent;  // by the PC
  uint8_t byte;
  uint32_t bit_rate;
};
std::vector<SerialEvent> bochs_serial_events(const std::string& log, uint32_t initial_rate);
