/*
 * Picks the transport for a line by its kind and returns what that transport's connect or open
 * gives, with error passed on for it to fill.
 */
#include "qel/platform/linux/line/open_line.h"

#include "qel/platform/linux/line/rfc2217_line.h"
#include "qel/platform/linux/line/serial_device.h"
#include "qel/platform/linux/line/tcp_connection.h"
#include "qel/platform/linux/line/tcp_socket.h"

namespace line {

std::unique_ptr<HostLine> open_line(const LineName& name, uint32_t bit_rate, LineNotes& notes, LineError& error) {
  if (name.kind == LineName::Kind::socket)
    return TcpSocket::connect(name.host, name.port, name.shown, connect_timeout_ms, error);
  if (name.kind == LineName::Kind::rfc2217)
    return Rfc2217Line::connect(name.host, name.port, name.shown, bit_rate, connect_timeout_ms, notes, error);
  // Kind::device, the default, ends here; it uses path instead of host and port.
  return SerialDevice::open(name.path, bit_rate, notes, error);
}

}  // namespace line
