/*
 * Presents a connected TCP socket as a plain byte line, handing its setup, queue length, draining
 * and orderly close to the shared TCP functions.
 */
#include "qel/platform/linux/line/tcp_socket.h"

#include "qel/platform/linux/line/tcp_connection.h"

namespace line {

std::unique_ptr<TcpSocket> TcpSocket::connect(const std::string& host, const std::string& port,
                                              const std::string& shown, int timeout_ms, LineError& error) {
  int descriptor = connect_tcp(host, port, shown, timeout_ms, error);
  if (descriptor < 0) return nullptr;
  return std::unique_ptr<TcpSocket>(new TcpSocket(descriptor));
}

std::size_t TcpSocket::queued() const { return unsent_bytes(descriptor()); }

void TcpSocket::drain(int timeout_ms) { drain_tcp(descriptor(), timeout_ms); }

void TcpSocket::close() {
  // Without a descriptor there is nothing to close; the destructor also comes through here.
  if (descriptor() < 0) return;
  close_tcp(descriptor());
  forget_descriptor();
}

}  // namespace line
