/*
 * Connects, measures and closes TCP sockets, while the caller keeps the descriptor between the
 * calls. A name may resolve to several addresses, which are tried in turn until one connects.
 * Failures to read a queue's length count as an empty queue, so draining ends rather than waits.
 * Closing stops the sending side first and then reads for a short while.
 */
#include "qel/platform/linux/line/tcp_connection.h"

#include <cerrno>
#include <cstring>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "qel/platform/linux/line/descriptor_io.h"
#include "qel/platform/linux/line/host_time.h"

namespace line {
namespace {

// Connects one address; returns the descriptor or -1 with errno set.
int connect_address(const addrinfo& address, int timeout_ms) {
  int descriptor = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (descriptor < 0) return -1;
  int result = ::connect(descriptor, address.ai_addr, address.ai_addrlen);
  if (result != 0 && (errno == EINPROGRESS || errno == EINTR)) {
    pollfd wait{descriptor, POLLOUT, 0};
    int ready = wait_ready(&wait, 1, int64_t{timeout_ms} * 1000);
    // Stays ETIMEDOUT unless the wait reports the socket ready; SO_ERROR then replaces it with the
    // connection's real result, 0 for success.
    int failure = ETIMEDOUT;
    socklen_t size = sizeof failure;
    if (ready == 1) ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &size);
    result = failure == 0 ? 0 : -1;
    errno = failure;
  }
  if (result != 0) {
    // Saved because close may overwrite errno, which the caller reads.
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

int output_queue(int descriptor, unsigned long request) {
  int queued = 0;
  if (::ioctl(descriptor, request, &queued) != 0 || queued < 0) return 0;
  return queued;
}

}  // namespace

int connect_tcp(const std::string& host, const std::string& port, const std::string& shown, int timeout_ms,
                LineError& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  int lookup = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &addresses);
  if (lookup != 0) {
    // Lookup failures have their own numbering, apart from errno, so the system number is 0 and
    // gai_strerror supplies the text.
    error = {0, "Cannot connect to " + shown + ": " + ::gai_strerror(lookup)};
    return -1;
  }
  int descriptor = -1;
  int failure = ECONNREFUSED;
  for (addrinfo* address = addresses; address != nullptr && descriptor < 0; address = address->ai_next) {
    // The timeout applies to each address: two that do not answer take 10 s at 5000 ms. The last
    // failure is the one reported.
    descriptor = connect_address(*address, timeout_ms);
    if (descriptor < 0) failure = errno;
  }
  ::freeaddrinfo(addresses);
  if (descriptor < 0) error = {failure, "Cannot connect to " + shown + ": " + std::strerror(failure)};
  return descriptor;
}

std::size_t unsent_bytes(int descriptor) { return static_cast<std::size_t>(output_queue(descriptor, SIOCOUTQNSD)); }

void drain_tcp(int descriptor, int timeout_ms) {
  // SIOCOUTQ also counts bytes sent but not yet acknowledged, which SIOCOUTQNSD above leaves out.
  for (int waited = 0; output_queue(descriptor, SIOCOUTQ) > 0 && waited < timeout_ms; ++waited) sleep_micros(1000);
}

void close_tcp(int descriptor) {
  ::shutdown(descriptor, SHUT_WR);
  uint8_t discard[256];
  std::size_t count = 0;
  int failure = 0;
  // Ends early when the peer closes. Otherwise it stops after 100 passes: about 100 ms if nothing
  // comes, or at most 25600 bytes discarded.
  for (int waited = 0; waited < 100; ++waited) {
    Outcome got = read_descriptor(descriptor, discard, sizeof discard, count, failure);
    if (got == Outcome::lost) break;
    if (got == Outcome::would_block) sleep_micros(1000);
  }
  ::close(descriptor);
}

}  // namespace line
