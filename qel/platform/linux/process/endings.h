#pragma once
// The one owner of the process's signals, and of what a run changes outside itself: the terminal's
// input mode and screen attributes, and the line's device (its settings and its exclusive flag).
// Every handler is installed once, the first time any of this is asked for (main asks first), and
// every ending puts back what is registered here: the normal end of main or exit(), and the
// signals that end the program (SIGTERM and SIGHUP, unless the program was started with them
// ignored, as under nohup; SIGINT and SIGQUIT). Ctrl-Z (SIGTSTP) gives the terminal back while
// the program is stopped and takes it again when it goes on.
#include <termios.h>

namespace process {

// Installs every handler; later calls do nothing. A write to a reader that went away (SIGPIPE)
// then just fails, so that a download does not end halfway.
void take_signals();

// Standard input's terminal settings as found and as the program wants them.
void terminal_changed(const termios& found, const termios& wanted);
// The screen's colours or cursor were changed: reset them at the end.
void screen_changed();

// The line's device, open on descriptor: its settings as found go back, and its exclusive flag is
// cleared, on every ending until the line releases it (having put it back itself).
void device_held(int descriptor, const termios& found);
void device_released();

// While set, a signal that ends the program first writes text (one line, kept by the caller) to
// standard error.
void say_when_interrupted(const char* text);
void stop_saying();

// The keyboard lock as a terminal user meets it: while locked, Ctrl-C, Ctrl-\ and Ctrl-Z do
// nothing, and what was typed meanwhile is thrown away when the lock ends.
void lock_keys();
void unlock_keys();
bool keys_locked();

// What Ctrl-C calls while the keys are free; a handler that returns 0 ends the program.
void on_break(int (*handler)());

// Puts everything registered back now.
void restore_everything();

}  // namespace process
