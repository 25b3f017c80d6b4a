#include "qel/platform/linux/line/line_name.h"

#include <cstdio>

namespace line {
namespace {

const char socket_scheme[] = "socket://";
const char rfc2217_scheme[] = "rfc2217://";
// Every form QEL_PORT takes, for the messages about a value that is none of them.
const char the_three_forms[] = "a device (QEL_PORT=/dev/ttyUSB0), socket://HOST:PORT or rfc2217://HOST:PORT";

struct ComDevice {
  uint16_t base;
  const char* com;
  const char* path;
};

// The PC's four COM base addresses in the order Linux numbers its 8250 ports.
const ComDevice com_devices[] = {
    {0x3F8, "COM1", "/dev/ttyS0"},
    {0x2F8, "COM2", "/dev/ttyS1"},
    {0x3E8, "COM3", "/dev/ttyS2"},
    {0x2E8, "COM4", "/dev/ttyS3"},
};

LineChoice failure(std::string error) {
  LineChoice choice;
  choice.error = std::move(error);
  return choice;
}

// A TCP port from 1 to 65535, or 0 when the text is not one (however many digits it has).
unsigned long port_number(const std::string& text) {
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    if (value > 65535) return 0;
  }
  return value;
}

bool has_scheme(const std::string& value, const std::string& scheme) {
  return value.compare(0, scheme.size(), scheme) == 0;
}

// HOST:PORT after the scheme, for a TCP connection (socket://) or a network serial server (rfc2217://).
LineChoice choose_tcp(const std::string& value, const std::string& scheme, LineName::Kind kind) {
  std::string rest = value.substr(scheme.size());
  std::string host;
  std::string port;
  if (!rest.empty() && rest[0] == '[') {
    std::size_t close = rest.find(']');
    if (close != std::string::npos && close + 1 < rest.size() && rest[close + 1] == ':') {
      host = rest.substr(1, close - 1);
      port = rest.substr(close + 2);
    }
  } else {
    std::size_t colon = rest.rfind(':');
    if (colon != std::string::npos && rest.find(':') == colon) {
      host = rest.substr(0, colon);
      port = rest.substr(colon + 1);
    }
  }
  if (host.empty() || port_number(port) == 0)
    return failure("QEL_PORT=" + value + " is not of the form " + scheme + "HOST:PORT; QEL_PORT names " +
                   the_three_forms);
  LineChoice choice;
  choice.ok = true;
  choice.name.kind = kind;
  choice.name.host = host;
  choice.name.port = port;
  choice.name.shown = value;
  return choice;
}

}  // namespace

LineChoice choose_line(const char* qel_port, uint16_t port_base) {
  if (qel_port != nullptr && qel_port[0] != '\0') {
    std::string value = qel_port;
    if (has_scheme(value, socket_scheme)) return choose_tcp(value, socket_scheme, LineName::Kind::socket);
    if (has_scheme(value, rfc2217_scheme)) return choose_tcp(value, rfc2217_scheme, LineName::Kind::rfc2217);
    LineChoice choice;
    choice.ok = true;
    choice.name.path = value;
    choice.name.shown = value;
    return choice;
  }
  for (const ComDevice& com : com_devices) {
    if (com.base == port_base) {
      LineChoice choice;
      choice.ok = true;
      choice.name.path = com.path;
      choice.name.shown = com.path;
      // Most modems today hang on a USB adapter, whose line is not a COM port's.
      choice.name.hint = std::string("QEL_PORT is not set, so ") + com.com + " is " + com.path +
                         ": set QEL_PORT to the modem's line, such as a name in /dev/serial/by-id/";
      return choice;
    }
  }
  char base[8];
  std::snprintf(base, sizeof base, "0x%X", static_cast<unsigned>(port_base));
  return failure(std::string("no serial line for the port at ") + base + ": set QEL_PORT to " + the_three_forms);
}

}  // namespace line
