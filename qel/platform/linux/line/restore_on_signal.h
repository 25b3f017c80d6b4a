#pragma once
// The kernel keeps a serial device's settings after the last close, so a program ended by a
// signal (SIGTERM, or SIGHUP when its terminal goes away) would leave the device raw. While armed,
// such a signal first puts the device's settings back and says what the signal cut short, then goes
// on to whatever handled it before (the console's own restore), or ends the program as it would
// have. A signal the program was started with ignored (nohup) stays ignored: nothing is done for it.
#include <termios.h>

namespace line {

void restore_on_signal_arm(int descriptor, const termios& settings);
// While set, the signal first writes text (one line, kept by the caller) to standard error.
void restore_on_signal_say(const char* text);
// Handlers installed later (the console installs its own when it first changes the terminal)
// would take the signal away: this puts ours back in front of them. Cheap enough for every wait
// of some length; does nothing while neither armed nor saying anything.
void restore_on_signal_keep_armed();
void restore_on_signal_disarm();
void restore_on_signal_stop_saying();

}  // namespace line
