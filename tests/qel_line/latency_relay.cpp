// A line with a delay in it: stands between qel and the modem and holds every byte for a set time in
// each direction, as a USB serial adapter holds what it receives for up to its latency timer. With a
// rate, it is also the wire: bytes leave no faster than 10 bit times each, as a UART sends them, and
// qel's side is read only into the two bytes of an 8250's holding and shift registers, so that what
// qel has written but the wire has not taken stays in qel's output queue, as on a real port
// (pseudo-terminals and sockets have no pace of their own).
//
//   qel_line_latency_relay (--pty | --listen HOST:PORT) [--rate BIT_RATE] TO_PC_MS TO_MODEM_MS MODEM
//
// Between two pseudo-terminals it also carries the bit rate: what qel sets on its side is set on the
// modem's, in order with the bytes, as modem-sim reads every byte's rate off its pseudo-terminal.
//
// qel's side is a new pseudo-terminal or one TCP connection on HOST:PORT (port 0: any free one);
// the first line of standard output names it (a path, or HOST:PORT). MODEM is modem-sim's
// pseudo-terminal path or its HOST:PORT. The relay ends when either side closes (a pseudo-terminal's
// slave stays open in the relay, so only the modem's end counts there).
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

using Micros = long long;

Micros now_micros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Micros>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool split_address(const std::string& text, sockaddr_in& address) {
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::atoi(text.c_str() + colon + 1)));
  return inet_pton(AF_INET, text.substr(0, colon).c_str(), &address.sin_addr) == 1;
}

void no_delay(int descriptor) {
  int on = 1;
  setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void make_raw(int descriptor) {
  termios raw{};
  if (tcgetattr(descriptor, &raw) != 0) return;
  cfmakeraw(&raw);
  tcsetattr(descriptor, TCSANOW, &raw);
}

constexpr std::size_t unbounded = SIZE_MAX;
constexpr std::size_t transmit_registers = 2;

// Bytes held until their time has come: first the wire, one frame each, then the delay.
struct Direction {
  int from = -1;
  int to = -1;
  Micros delay = 0;
  Micros frame = 0;              // one byte's time on the wire, or 0 for no pace
  std::size_t room = unbounded;  // the most bytes taken that the wire has not finished
  Micros wire_free = 0;          // when the wire has finished the last byte taken
  std::deque<std::pair<Micros, unsigned char>> held;
  std::size_t taken = 0;     // bytes read from the side read from, all told
  std::size_t released = 0;  // bytes written to the other side, all told

  std::size_t on_wire(Micros now) const {
    return frame == 0 || wire_free <= now ? 0 : static_cast<std::size_t>((wire_free - now + frame - 1) / frame);
  }
};

// Moves what is due; false when the side written to is gone.
bool release(Direction& direction, Micros now, std::size_t most = SIZE_MAX) {
  unsigned char batch[4096];
  std::size_t count = 0;
  while (!direction.held.empty() && direction.held.front().first <= now && count < sizeof batch && count < most) {
    batch[count++] = direction.held.front().second;
    direction.held.pop_front();
  }
  std::size_t done = 0;
  while (done < count) {
    ssize_t written = write(direction.to, batch + done, count - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd room{direction.to, POLLOUT, 0};
      poll(&room, 1, 10);
    } else {
      return false;
    }
  }
  direction.released += count;
  return true;
}

// Takes what is readable; false at the end of the side read from.
bool take(Direction& direction, Micros now) {
  unsigned char buffer[4096];
  std::size_t busy = direction.on_wire(now);
  std::size_t wanted = std::min(sizeof buffer, direction.room - std::min(direction.room, busy));
  if (wanted == 0) return true;
  ssize_t got = read(direction.from, buffer, wanted);
  if (got > 0) {
    for (ssize_t i = 0; i < got; ++i) {
      direction.wire_free = std::max(now, direction.wire_free) + direction.frame;
      direction.held.emplace_back(direction.wire_free + direction.delay, buffer[i]);
    }
    direction.taken += static_cast<std::size_t>(got);
    return true;
  }
  return got < 0 && (errno == EAGAIN || errno == EINTR);
}

// qel's rate, followed on the modem's pseudo-terminal after the bytes qel sent before the change.
struct RateFollower {
  int pc = -1;     // qel's side, whose settings qel sets (a pseudo-terminal's master shares them)
  int modem = -1;  // the modem's pseudo-terminal
  speed_t current = B0;
  bool pending = false;
  speed_t wanted = B0;
  std::size_t after = 0;  // bytes taken toward the modem before the change

  static speed_t speed_of(int descriptor) {
    termios settings{};
    return tcgetattr(descriptor, &settings) == 0 ? cfgetospeed(&settings) : B0;
  }
  void look(std::size_t taken) {
    speed_t speed = speed_of(pc);
    if (speed == B0 || speed == (pending ? wanted : current)) return;
    pending = true;
    wanted = speed;
    after = taken;
  }
  // How many more bytes may go to the modem before the change must be made.
  std::size_t allowed(std::size_t released) const { return pending ? after - std::min(after, released) : SIZE_MAX; }
  void apply(std::size_t released) {
    if (!pending || released < after) return;
    termios settings{};
    if (tcgetattr(modem, &settings) == 0) {
      cfsetspeed(&settings, wanted);
      tcsetattr(modem, TCSANOW, &settings);
    }
    current = wanted;
    pending = false;
  }
};

int usage() {
  std::fprintf(stderr,
               "usage: qel_line_latency_relay (--pty | --listen HOST:PORT) [--rate BIT_RATE] TO_PC_MS TO_MODEM_MS "
               "MODEM\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string side = argc > 1 ? argv[1] : "";
  int first = side == "--listen" ? 3 : 2;
  Micros frame = 0;
  if (argc > first + 1 && std::string(argv[first]) == "--rate") {
    long rate = std::atol(argv[first + 1]);
    if (rate <= 0) return usage();
    frame = (10 * 1000000 + rate / 2) / rate;
    first += 2;
  }
  if ((side != "--pty" && side != "--listen") || argc != first + 3) return usage();
  Micros to_pc = std::atoll(argv[first]) * 1000;
  Micros to_modem = std::atoll(argv[first + 1]) * 1000;
  std::string modem_name = argv[first + 2];

  int modem = -1;
  bool modem_is_pty = false;
  sockaddr_in address{};
  if (modem_name.find('/') == std::string::npos && split_address(modem_name, address)) {
    modem = socket(AF_INET, SOCK_STREAM, 0);
    if (modem < 0 || connect(modem, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      std::perror("connect to the modem");
      return 1;
    }
    no_delay(modem);
  } else {
    modem_is_pty = true;
    modem = open(modem_name.c_str(), O_RDWR | O_NOCTTY);
    if (modem < 0) {
      std::perror(modem_name.c_str());
      return 1;
    }
    make_raw(modem);
  }

  int pc = -1;
  int kept_slave = -1;  // held open so that qel's closing the line is no hang-up for the relay
  if (side == "--pty") {
    char name[128] = {};
    if (openpty(&pc, &kept_slave, name, nullptr, nullptr) != 0) {
      std::perror("openpty");
      return 1;
    }
    make_raw(kept_slave);
    std::printf("%s\n", name);
  } else {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t size = sizeof address;
    if (!split_address(argv[2], address) || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      std::perror("listen");
      return 1;
    }
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, host, sizeof host);
    std::printf("%s:%u\n", host, ntohs(address.sin_port));
    std::fflush(stdout);
    pc = accept(listener, nullptr, nullptr);
    close(listener);
    if (pc < 0) return 1;
    no_delay(pc);
  }
  std::fflush(stdout);
  fcntl(pc, F_SETFL, fcntl(pc, F_GETFL) | O_NONBLOCK);
  fcntl(modem, F_SETFL, fcntl(modem, F_GETFL) | O_NONBLOCK);

  Direction toward_pc{modem, pc, to_pc, frame, unbounded, 0, {}};
  Direction toward_modem{pc, modem, to_modem, frame, frame == 0 ? unbounded : transmit_registers, 0, {}};
  RateFollower rates;
  if (side == "--pty" && modem_is_pty) {
    rates.pc = pc;
    rates.modem = modem;
    rates.current = RateFollower::speed_of(modem);
  }
  bool pc_open = true;
  for (;;) {
    Micros now = now_micros();
    if (rates.pc >= 0) {
      rates.look(toward_modem.taken);
      rates.apply(toward_modem.released);
    }
    if (!release(toward_modem, now, rates.allowed(toward_modem.released))) break;
    if (rates.pc >= 0) rates.apply(toward_modem.released);
    if (pc_open && !release(toward_pc, now)) pc_open = false;
    if (!pc_open) toward_pc.held.clear();
    if (!pc_open && toward_modem.held.empty()) break;  // qel hung up: so does the relay
    // A rate change wakes nothing: look for one every millisecond.
    Micros next = now + (rates.pc >= 0 ? 1000 : 100000);
    for (Direction* direction : {&toward_pc, &toward_modem})
      if (!direction->held.empty() && direction->held.front().first < next) next = direction->held.front().first;
    bool pc_room = toward_modem.on_wire(now) < toward_modem.room;
    if (!pc_room) next = std::min(next, toward_modem.wire_free - static_cast<Micros>(toward_modem.room - 1) * frame);
    pollfd watched[2] = {{modem, POLLIN, 0}, {pc, static_cast<short>(pc_open && pc_room ? POLLIN : 0), 0}};
    timespec timeout{0, static_cast<long>(next > now ? (next - now) * 1000 : 0)};
    if (ppoll(watched, 2, &timeout, nullptr) < 0 && errno != EINTR) return 1;
    now = now_micros();
    if (watched[0].revents != 0 && !take(toward_pc, now)) break;
    if (pc_open && watched[1].revents != 0 && !take(toward_modem, now)) pc_open = false;
  }
  if (kept_slave >= 0) close(kept_slave);
  return 0;
}
