#include "tcp_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace line {
namespace {

// Connects one address; returns the descriptor or -1 with errno set.
int connect_address(const addrinfo& address, int timeout_ms) {
  int descriptor = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (descriptor < 0) return -1;
  int result = ::connect(descriptor, address.ai_addr, address.ai_addrlen);
  if (result != 0 && errno == EINPROGRESS) {
    pollfd wait{descriptor, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&wait, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    int failure = ETIMEDOUT;
    socklen_t size = sizeof failure;
    if (ready == 1) ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &size);
    result = failure == 0 ? 0 : -1;
    errno = failure;
  }
  if (result != 0) {
    int failure = errno;
    ::close(descriptor);
    errno = failure;
    return -1;
  }
  // Every byte stands for a character on a wire: send it now, not with the next one.
  int on = 1;
  ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return descriptor;
}

void sleep_millisecond() {
  timespec pause{0, 1000000};
  nanosleep(&pause, nullptr);
}

}  // namespace

std::unique_ptr<TcpSocket> TcpSocket::connect(const std::string& host, const std::string& port,
                                              const std::string& shown, int timeout_ms, std::string& error) {
  int descriptor = connect_descriptor(host, port, shown, timeout_ms, error);
  if (descriptor < 0) return nullptr;
  return std::unique_ptr<TcpSocket>(new TcpSocket(descriptor));
}

int TcpSocket::connect_descriptor(const std::string& host, const std::string& port, const std::string& shown,
                                  int timeout_ms, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  int lookup = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &addresses);
  if (lookup != 0) {
    error = "Cannot connect to " + shown + ": " + ::gai_strerror(lookup);
    return -1;
  }
  int descriptor = -1;
  int failure = ECONNREFUSED;
  for (addrinfo* address = addresses; address != nullptr && descriptor < 0; address = address->ai_next) {
    descriptor = connect_address(*address, timeout_ms);
    if (descriptor < 0) failure = errno;
  }
  ::freeaddrinfo(addresses);
  if (descriptor < 0) error = "Cannot connect to " + shown + ": " + std::strerror(failure);
  return descriptor;
}

TcpSocket::~TcpSocket() {
  // Closing with unread input would reset the connection, and a reset can throw away bytes the
  // peer has not read yet: say goodbye first and take what is still coming.
  ::shutdown(descriptor(), SHUT_WR);
  uint8_t discard[256];
  std::size_t count = 0;
  for (int waited = 0; waited < 100; ++waited) {
    Transfer got = read_bytes(discard, sizeof discard, count);
    if (got == Transfer::closed) break;
    if (got == Transfer::would_block) sleep_millisecond();
  }
}

bool TcpSocket::set_bit_rate(uint32_t) { return true; }

void TcpSocket::drain(int timeout_ms) {
  for (int waited = 0; output_queued() > 0 && waited < timeout_ms; ++waited) sleep_millisecond();
}

}  // namespace line
