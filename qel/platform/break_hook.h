// The Ctrl-Break and Ctrl-C hook (DOS interrupt 23h).
#pragma once

// The handler runs whenever the user presses Ctrl-Break or Ctrl-C. A nonzero result lets the
// program go on.
typedef int (*BreakHandler)();
void break_hook_install(BreakHandler handler);
