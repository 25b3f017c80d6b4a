// Where the modem's serial port is and how fast the download runs: one record for the whole run.
#pragma once

#include <stdint.h>

struct Settings {
  uint16_t port_base;      // I/O base address of the UART
  uint8_t com_port;        // 1 to 4, or COM_PORT_CUSTOM
  uint8_t irq;             // 2, 3, 4, 5 or 7, all on the master interrupt controller
  uint16_t rate_hundreds;  // bit rate / 100, only for display
  uint8_t divisor;         // UART divisor latch, 115200 / bit rate; the high byte is always 0
  bool verbose;            // progress output; cleared by /Q
  bool skip_prompt;        // no confirmation prompt; set by /P
};

// A port given by its address or IRQ rather than by a COM table row.
const uint8_t COM_PORT_CUSTOM = 5;

// COM2 at 0x2F8, IRQ 3, 57600 bit/s, verbose, with the prompt.
const Settings default_settings = {0x2F8, 2, 3, 576, 2, true, false};

extern Settings settings;
