#pragma once
// Which host line stands behind the emulated UART: the QEL_PORT setting, or the COM table's
// usual Linux device for the programmed base address.
#include <cstdint>
#include <string>

namespace line {

struct LineName {
  enum class Kind { device, socket, rfc2217 };
  Kind kind = Kind::device;
  std::string path;   // device: the path to open
  std::string host;   // socket, rfc2217: host name or address (IPv6 without brackets)
  std::string port;   // socket, rfc2217: service number
  std::string shown;  // how messages name the line
  std::string hint;   // why this line, when QEL_PORT did not name it: for a line that fails to open
};

struct LineChoice {
  bool ok = false;
  LineName name;
  std::string error;  // one line, when !ok
};

// qel_port is the value of QEL_PORT, or nullptr when it is unset. An empty value counts as unset.
LineChoice choose_line(const char* qel_port, uint16_t port_base);

}  // namespace line
