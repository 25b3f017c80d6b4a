// DOS extended break checking (function 33h, subfunction 01h): whether DOS looks for Ctrl-Break
// on every system call or only on character input and output. Nothing to do outside MS-DOS.
#pragma once

void set_break_checking(bool on);
