// The Linux side of reading the configuration script: what lets the emulated PC's time pass while
// the file is read. The MS-DOS timer runs by itself; the emulated one runs when the machine is
// touched, and reading a file does not touch it.
#pragma once

// Called at every read of a line; nullptr (the default) for none.
void text_file_while_reading(void (*pass)());
