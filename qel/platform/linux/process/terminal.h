// The terminal behind standard input and output: raw key input, put back by the process's endings
// (process/endings.h) on every way out of the program.
#pragma once

// Whether standard output is a terminal, so that the console may use its control sequences.
bool output_is_terminal();

// Keys one at a time, without echo; Ctrl-C still raises SIGINT. Does nothing for a non-terminal.
void terminal_raw_input();

// The console changed colours or the cursor: reset them when the program ends.
void terminal_output_changed();
