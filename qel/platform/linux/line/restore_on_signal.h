#pragma once
// The kernel keeps a serial device's settings after the last close, so a program ended by a
// signal (SIGTERM, or SIGHUP when its terminal goes away) would leave the device raw. While armed,
// such a signal first puts the device's settings back, then goes on to whatever handled it before
// (the console's own restore), or ends the program as it would have.
#include <termios.h>

namespace line {

void restore_on_signal_arm(int descriptor, const termios& settings);
// Handlers installed later (the console installs its own when it first changes the terminal)
// would take the signal away: this puts ours back in front of them. Cheap enough for every wait
// of some length; does nothing while disarmed.
void restore_on_signal_keep_armed();
void restore_on_signal_disarm();

} // namespace line
