#pragma once
// The machine the qel program itself runs on. It is built the first time the program touches the
// hardware (taking the keyboard at the start of the download), when the settings are known: the
// emulated PC on the real clock, its UART at settings.port_base wired to the line QEL_PORT names.
// A line that cannot be opened ends the program at once with status 15. At exit the bytes still in
// the UART leave and the host's output queue drains before the line is put back as it was found.

namespace line {

// Makes the platform interface build and use this machine; the Linux main calls it first.
void use_program_machine();

}  // namespace line
