#include "modem-sim/program/real_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace modem_sim {
namespace {

LineEndpoint failure(const std::string& text) {
  LineEndpoint endpoint;
  endpoint.error = text + ": " + std::strerror(errno);
  return endpoint;
}

bool make_raw(const char* path) {
  const int slave = open(path, O_RDWR | O_NOCTTY);
  if (slave < 0) return false;
  termios settings;
  bool ok = tcgetattr(slave, &settings) == 0;
  if (ok) {
    cfmakeraw(&settings);
    ok = tcsetattr(slave, TCSANOW, &settings) == 0;
  }
  close(slave);
  return ok;
}

}  // namespace

LineEndpoint create_pty() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master < 0) return failure("cannot create a pseudo-terminal");
  const char* path = nullptr;
  if (grantpt(master) != 0 || unlockpt(master) != 0 || (path = ptsname(master)) == nullptr || !make_raw(path)) {
    LineEndpoint endpoint = failure("cannot set up the pseudo-terminal");
    close(master);
    return endpoint;
  }
  LineEndpoint endpoint;
  endpoint.ok = true;
  endpoint.descriptor = master;
  endpoint.shown = path;
  return endpoint;
}

LineEndpoint listen_tcp(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int lookup = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (lookup != 0) {
    LineEndpoint endpoint;
    endpoint.error = "cannot resolve " + host + ":" + port + ": " + gai_strerror(lookup);
    return endpoint;
  }
  LineEndpoint endpoint = failure("cannot listen on " + host + ":" + port);
  for (addrinfo* address = found; address && !endpoint.ok; address = address->ai_next) {
    const int listening = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK, address->ai_protocol);
    if (listening < 0) continue;
    const int yes = 1;
    setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    char service[NI_MAXSERV];
    if (bind(listening, address->ai_addr, address->ai_addrlen) != 0 || listen(listening, 1) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&bound), &length) != 0 ||
        getnameinfo(reinterpret_cast<sockaddr*>(&bound), length, nullptr, 0, service, sizeof service, NI_NUMERICSERV) !=
            0) {
      endpoint = failure("cannot listen on " + host + ":" + port);
      close(listening);
      continue;
    }
    endpoint.ok = true;
    endpoint.descriptor = listening;
    endpoint.shown = host + ":" + service;
    endpoint.error.clear();
  }
  freeaddrinfo(found);
  return endpoint;
}

int accept_connection(int listening) {
  const int connection = accept4(listening, nullptr, nullptr, SOCK_NONBLOCK);
  return connection < 0 ? -1 : connection;
}

ReadResult read_available(int descriptor, uint8_t* buffer, std::size_t capacity, std::size_t& count, bool peer_seen) {
  count = 0;
  const ssize_t got = read(descriptor, buffer, capacity);
  if (got > 0) {
    count = static_cast<std::size_t>(got);
    return ReadResult::kData;
  }
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return ReadResult::kNothing;
  // A pseudo-terminal reads EIO while nobody has its other side open: before the PC came, that is waiting.
  if (got < 0 && errno == EIO && !peer_seen) return ReadResult::kNothing;
  return ReadResult::kClosed;
}

uint32_t line_bit_rate(int descriptor) {
  struct Rate {
    speed_t speed;
    uint32_t bits_per_second;
  };
  static const Rate kRates[] = {
      {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},         {B150, 150},
      {B200, 200},         {B300, 300},         {B600, 600},         {B1200, 1200},       {B1800, 1800},
      {B2400, 2400},       {B4800, 4800},       {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
      {B57600, 57600},     {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
      {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
      {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000}, {B4000000, 4000000},
  };
  termios settings;
  if (tcgetattr(descriptor, &settings) != 0) return 0;
  const speed_t speed = cfgetospeed(&settings);
  for (const Rate& rate : kRates) {
    if (rate.speed == speed) return rate.bits_per_second;
  }
  return 0;
}

bool write_all(int descriptor, const uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t put = write(descriptor, bytes, count);
    if (put > 0) {
      bytes += put;
      count -= static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) {
      pollfd wait{descriptor, POLLOUT, 0};
      if (poll(&wait, 1, 1000) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace modem_sim
