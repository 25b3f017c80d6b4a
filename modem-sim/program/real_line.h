// The real-time ends of the line: a pseudo-terminal or one TCP connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace modem_sim {

struct LineEndpoint {
  bool ok = false;
  int descriptor = -1;  // the pseudo-terminal's master side, or the listening socket
  std::string shown;    // the pseudo-terminal's path, or HOST:PORT listened on
  std::string error;    // one line, when !ok
};

// A raw pseudo-terminal, so whoever opens its path gets the bytes unchanged.
LineEndpoint create_pty();
LineEndpoint listen_tcp(const std::string& host, const std::string& port);
// The connection waiting on a listening socket, or -1 while there is none.
int accept_connection(int listening);

enum class ReadResult { kData, kNothing, kClosed };
// Reads what is there without waiting; a pseudo-terminal nobody has opened yet reads as kNothing.
ReadResult read_available(int descriptor, uint8_t* buffer, std::size_t capacity, std::size_t& count, bool peer_seen);
// The bit rate the line is set to now: on a pseudo-terminal's master, the rate its other side set.
// 0 for a line that carries none (a socket) or a rate without a number.
uint32_t line_bit_rate(int descriptor);
// False when the peer has gone.
bool write_all(int descriptor, const uint8_t* bytes, std::size_t count);

}  // namespace modem_sim
