// The Ctrl-Break and Ctrl-C hook (vector 23h) of the run-time library: DOS calls the handler when it
// sees either key; the program always goes on, whatever the handler answers.
#pragma once

using BreakHandler = int (*)();

void install_break_hook(BreakHandler handler);
