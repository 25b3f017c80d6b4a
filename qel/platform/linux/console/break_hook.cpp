#include "qel/platform/break_hook.h"

#include "qel/platform/linux/process/endings.h"

// Ctrl-C reaches the program as SIGINT (the terminal keeps ISIG on in raw mode); the process's
// endings own the signal and call the handler while the keys are free.
void break_hook_install(BreakHandler handler) { process::on_break(handler); }
