// The process exit status that a run's final status gives, as batch files test it.
#pragma once

#include <stdint.h>

// 0 after a successful download, otherwise the status code itself. A failure whose code would read
// as 0 (a modem report byte 0) exits with 31, the number of the message shown for it.
int exit_status_of(int16_t final_status);
