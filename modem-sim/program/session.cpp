#include "modem-sim/program/session.h"

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

#include "modem-sim/program/real_line.h"

namespace modem_sim {
namespace {

constexpr int kPollMilliseconds = 1;

class Clock {
 public:
  Micros now() const {
    return static_cast<Micros>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Waits for the PC to connect; -1 when the time limit came first.
int wait_for_connection(int listening, const Clock& clock, Micros time_limit) {
  while (clock.now() < time_limit) {
    pollfd wait{listening, POLLIN, 0};
    if (poll(&wait, 1, 50) > 0) {
      const int connection = accept_connection(listening);
      if (connection >= 0) return connection;
    }
  }
  return -1;
}

// True when the PC spoke: a session was served.
bool serve(int line, const ProgramOptions& options, Modem& modem, Trace& trace, const Clock& clock) {
  bool peer_seen = false;
  Micros last_activity = 0;
  std::vector<Emission> out;
  uint8_t buffer[512];
  while (true) {
    pollfd wait{line, POLLIN, 0};
    poll(&wait, 1, kPollMilliseconds);
    const Micros now = clock.now();
    std::size_t count = 0;
    const ReadResult result = read_available(line, buffer, sizeof buffer, count, peer_seen);
    if (result == ReadResult::kClosed) return peer_seen;
    if (result == ReadResult::kNothing && (wait.revents & POLLHUP)) usleep(10000);  // nobody on the line yet
    // A pseudo-terminal does not tag its bytes with a rate: what its other side is set to just after
    // they were read stands for it. Changing the rate under a byte that has not left yet would garble
    // it on a real wire too.
    const uint32_t pc_rate = count > 0 ? line_bit_rate(line) : 0;
    for (std::size_t i = 0; i < count; ++i) {
      trace.byte(now, '<', buffer[i]);
      modem.receive(buffer[i], pc_rate, now);
    }
    if (count > 0) {
      peer_seen = true;
      last_activity = now;
    }
    out.clear();
    modem.advance(now, out);
    const uint32_t listening_rate = out.empty() ? 0 : line_bit_rate(line);
    for (const Emission& emission : out) {
      trace.byte(now, '>', emission.byte);
      modem.delivered(emission, listening_rate);
      if (!write_all(line, &emission.byte, 1)) return peer_seen;
      last_activity = now;
    }
    if (now >= options.time_limit) return peer_seen;
    if (peer_seen && now - last_activity >= options.idle_limit) return peer_seen;
  }
}

}  // namespace

int run_session(const ProgramOptions& options, Modem& modem, Trace& trace) {
  const Clock clock;
  const bool pty = options.transport == ProgramOptions::Transport::kPty;
  const LineEndpoint endpoint = pty ? create_pty() : listen_tcp(options.host, options.port);
  if (!endpoint.ok) {
    std::fprintf(stderr, "modem-sim: %s\n", endpoint.error.c_str());
    return 1;
  }
  std::printf("%s\n", endpoint.shown.c_str());
  std::fflush(stdout);
  bool served = false;
  if (pty) {
    served = serve(endpoint.descriptor, options, modem, trace, clock);
  } else {
    const int connection = wait_for_connection(endpoint.descriptor, clock, options.time_limit);
    if (connection >= 0) {
      served = serve(connection, options, modem, trace, clock);
      close(connection);
    }
  }
  close(endpoint.descriptor);
  if (!served) {
    std::fprintf(stderr, "modem-sim: no PC connected within the time limit\n");
    return kNoSessionStatus;
  }
  return 0;
}

}  // namespace modem_sim
