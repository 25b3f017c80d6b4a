#include "open_line.h"

#include "serial_device.h"
#include "tcp_socket.h"

namespace line {

std::unique_ptr<HostLine> open_line(const LineName& name, uint32_t bit_rate, std::string& error) {
    if (name.kind == LineName::Kind::socket)
        return TcpSocket::connect(name.host, name.port, name.shown, connect_timeout_ms, error);
    return SerialDevice::open(name.path, bit_rate, error);
}

} // namespace line
