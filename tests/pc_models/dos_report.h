// What the tests' small DOS said on the host's debug port (dos/kernel.asm gives the markers): each
// command with what it wrote to standard output and its exit status, and a fault if the DOS met
// something it does not serve.
#pragma once

#include <string>
#include <vector>

struct DosStep {
  std::string command;
  std::string output;
  int exit_status = -1;  // -1 until the program has ended
};

struct DosReport {
  bool booted = false;
  bool finished = false;  // every command ran
  std::string fault;
  std::vector<DosStep> steps;
};

// Anything before the DOS's first marker (a model's own banner) is not the DOS's.
DosReport parse_dos_report(const std::string& debug_port_bytes);
