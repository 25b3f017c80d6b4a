// The run's one outcome channel: every step, option and modem report is a status code.
#pragma once

#include <stdint.h>

#include "qel/codes/status_codes.h"

// The run's status; STATUS_CONTINUE at load.
extern int16_t status;

// Writes the fixed message of a code to standard output; codes without one of their own print the
// default "  ERROR(31) Unknown message encountered" and an empty line.
void print_status(int16_t code);
