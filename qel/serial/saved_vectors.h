// The vectors serial_open found and serial_close puts back; the timer tick chains to the old 1Ch.
#pragma once

#include "qel/platform/machine.h"

extern FarPointer saved_uart_vector;
extern FarPointer saved_timer_vector;
