// What Ctrl-Break and Ctrl-C do: nothing but throw away the keys typed so far.
#pragma once

// Empties the keyboard buffer and returns nonzero, so the program always goes on.
int break_handler();
