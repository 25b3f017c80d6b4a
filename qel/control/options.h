// The command-line switches. Each parser gets the text after the switch letter, may change
// settings, and returns STATUS_CONTINUE or the status that ends option processing.
#pragma once

#include <stdint.h>

// One argument, "/" and a letter in either case: /A /B /C /I /P /Q /U /?.
int16_t parse_option(const char* argument);

// /A=hex: the port's base address; the port becomes CUSTOM. More than four digits keep the last four.
int16_t parse_port_base(const char* rest);
// /B=n: the bit rate, chosen by the first two characters of n.
int16_t parse_bit_rate(const char* rest);
// /C=n: COM port 1 to 4 with its usual address and IRQ.
int16_t parse_com_port(const char* rest);
// /I=n: the IRQ line; the port becomes CUSTOM.
int16_t parse_irq(const char* rest);
