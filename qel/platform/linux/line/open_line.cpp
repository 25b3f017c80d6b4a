#include "open_line.h"

#include "rfc2217_line.h"
#include "serial_device.h"
#include "tcp_connection.h"
#include "tcp_socket.h"

namespace line {

std::unique_ptr<HostLine> open_line(const LineName& name, uint32_t bit_rate, LineNotes& notes, LineError& error) {
  if (name.kind == LineName::Kind::socket)
    return TcpSocket::connect(name.host, name.port, name.shown, connect_timeout_ms, error);
  if (name.kind == LineName::Kind::rfc2217)
    return Rfc2217Line::connect(name.host, name.port, name.shown, bit_rate, connect_timeout_ms, notes, error);
  return SerialDevice::open(name.path, bit_rate, notes, error);
}

}  // namespace line
