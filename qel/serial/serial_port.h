// Taking the serial port (UART, its interrupt line and vector, and the timer tick) over and giving
// it back, and setting the bit rate. The port is the one in `settings`.
#pragma once

void serial_open();
void serial_close();
// Writes settings.divisor into the divisor latch, leaving the line control register as it was.
void set_divisor();
