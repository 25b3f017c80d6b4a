#pragma once
// What the TCP lines (socket:// and rfc2217://) share: the connection, the bytes it has not sent
// yet, and a close that does not throw away what the peer has not read.
#include <cstddef>
#include <string>

#include "qel/platform/linux/line/host_line.h"

namespace line {

// How long a TCP connection may take to be set up.
constexpr int connect_timeout_ms = 5000;

// A connected non-blocking descriptor, or -1 with error set to one line that names the line as
// shown and the system's reason.
int connect_tcp(const std::string& host, const std::string& port, const std::string& shown, int timeout_ms,
                LineError& error);

// Bytes written that the socket has not sent yet. Bytes sent but not acknowledged are on their
// way, as on a wire: over a network they are the round trip's worth, not a backlog.
std::size_t unsent_bytes(int descriptor);

// Waits, at most timeout_ms, until the peer has acknowledged every byte.
void drain_tcp(int descriptor, int timeout_ms);

// Closing with unread input would reset the connection, and a reset can throw away bytes the peer
// has not read yet: says goodbye first and takes what is still coming, then closes.
void close_tcp(int descriptor);

}  // namespace line
