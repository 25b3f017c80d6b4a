#pragma once
// The machine the qel program itself runs on. It is built the first time the program touches the
// hardware (taking the keyboard at the start of the download), when the settings are known: the
// emulated PC on the real clock, its UART at settings.port_base wired to the line QEL_PORT names.
// At exit the bytes still in the UART leave and the host's output queue drains before the line is
// put back as it was found.
#include <string>

namespace realtime {

// A line that cannot be opened, or is lost during the run, ends the program at once: this unwinds
// from the machine to main, which says text as the run's one error line and ends with the status
// of a line that cannot be used.
struct LineUnusable {
  std::string text;
  bool during_output;  // the screen may be in the middle of a line (the progress bar)
};

// Makes the platform interface build and use this machine; the Linux main calls it first.
void use_program_machine();

}  // namespace realtime
