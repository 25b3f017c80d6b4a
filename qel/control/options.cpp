/*
 * Turns one command line switch into changes of the shared settings and a status code.
 * parse_option picks the parser by the letter after the slash and hands it the text behind that
 * letter. Switches act in the order they are parsed, so a later one overrides an earlier one: /C=1
 * after /I=5 puts the IRQ back to 4.
 */
#include "qel/control/options.h"

#include "qel/control/characters.h"
#include "qel/control/credits.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/control/usage.h"

namespace {

struct ComPort {
  char key;
  uint16_t port_base;
  uint8_t irq;
};

const ComPort com_ports[] = {{'1', 0x3F8, 4}, {'2', 0x2F8, 3}, {'3', 0x3E8, 4}, {'4', 0x2E8, 3}};

struct BitRate {
  char key[2];
  uint16_t rate_hundreds;
  uint8_t divisor;
};

// The divisor is 1152 divided by the rate in hundreds: 1152 / 96 = 12.
const BitRate bit_rates[] = {
    {{'9', '6'}, 96, 12}, {{'1', '9'}, 192, 6}, {{'3', '8'}, 384, 3}, {{'5', '7'}, 576, 2}, {{'1', '1'}, 1152, 1},
};

const char irq_keys[] = "23457";

}  // namespace

int16_t parse_option(const char* argument) {
  if (argument[0] != '/') return STATUS_BAD_OPTION;
  // For a lone "/" this points just past the terminating zero, but the default case returns
  // without reading it.
  const char* rest = argument + 2;
  switch (upper_case(argument[1])) {
    case '?': return show_usage();
    case 'A': return parse_port_base(rest);
    case 'B': return parse_bit_rate(rest);
    case 'C': return parse_com_port(rest);
    case 'I': return parse_irq(rest);
    case 'P': settings.skip_prompt = true; return STATUS_CONTINUE;
    case 'Q': settings.verbose = false; return STATUS_CONTINUE;
    // The credits page compares the switch letter too, so it gets the text from the U on.
    case 'U': return show_credits(argument + 1);
    default: return STATUS_BAD_OPTION;
  }
}

// The digits that could be read are kept even when a later character is not a digit.
int16_t parse_port_base(const char* rest) {
  if (rest[0] != '=') return STATUS_SYNTAX_A;
  const char* value = rest + 1;
  int16_t result = STATUS_CONTINUE;
  // This pass only judges the text; the number is built below. "3G8" stores base 0x3 and still
  // returns STATUS_NON_HEX.
  for (const char* p = value; *p != '\0'; ++p) {
    if (hex_digit_value(*p) < 0) {
      result = STATUS_NON_HEX;
      break;
    }
  }
  // Without a leading digit the old base stays.
  if (hex_digit_value(value[0]) >= 0) {
    uint16_t base = 0;
    // Sixteen bits keep only the last four digits of a longer number.
    for (const char* p = value; hex_digit_value(*p) >= 0; ++p) {
      // "12345" ends up as 0x2345.
      base = static_cast<uint16_t>((base << 4) | hex_digit_value(*p));
    }
    settings.port_base = base;
  }
  settings.com_port = COM_PORT_CUSTOM;
  return result;
}

int16_t parse_bit_rate(const char* rest) {
  if (rest[0] != '=') return STATUS_SYNTAX_B;
  const char* value = rest + 1;
  // Both key characters must exist before they are compared; the order of the tests keeps the read
  // inside the text.
  if (value[0] == '\0' || value[1] == '\0') return STATUS_BAD_BIT_RATE;
  for (const BitRate& rate : bit_rates) {
    // Two characters decide, so 19 and 19200 choose the same rate.
    if (rate.key[0] == value[0] && rate.key[1] == value[1]) {
      settings.rate_hundreds = rate.rate_hundreds;
      settings.divisor = rate.divisor;
      return STATUS_CONTINUE;
    }
  }
  return STATUS_BAD_BIT_RATE;
}

// Sets number, base and IRQ together, and only on a match, so a rejected value changes nothing.
// Just one character is looked at: "12" selects port 1.
int16_t parse_com_port(const char* rest) {
  if (rest[0] != '=') return STATUS_SYNTAX_C;
  for (const ComPort& port : com_ports) {
    if (port.key == rest[1]) {
      settings.com_port = static_cast<uint8_t>(port.key - '0');
      settings.port_base = port.port_base;
      settings.irq = port.irq;
      return STATUS_CONTINUE;
    }
  }
  return STATUS_BAD_COM_PORT;
}

// The port is CUSTOM even when the value is then rejected.
int16_t parse_irq(const char* rest) {
  settings.com_port = COM_PORT_CUSTOM;
  if (rest[0] != '=') return STATUS_SYNTAX_I;
  for (const char* key = irq_keys; *key != '\0'; ++key) {
    // Only the first character counts, so "10" is rejected for its 1, while "25" is taken as IRQ
    // 2.
    if (*key == rest[1]) {
      settings.irq = static_cast<uint8_t>(*key - '0');
      return STATUS_CONTINUE;
    }
  }
  return STATUS_BAD_IRQ;
}
