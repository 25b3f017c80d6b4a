// Drives qel's RFC 2217 line against a server that sends given bytes in two rounds and then closes
// its side: a loopback listener, a thread that plays the server, and the line connecting, reading
// the data it gives and asking for one rate change. Kept apart from the codec's checks, which rest on the
// codec's public interface alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel_fuzz {

struct ServerRounds {
  std::vector<uint8_t> first;      // as soon as the client has connected
  std::vector<uint8_t> second;     // then, or once the client has sent a com-port command
  bool await_commands = false;     // only where the first round answers all the client asked
  bool await_rate_change = false;  // before closing; only where the second round acknowledges all
};

struct LineOutcome {
  bool connected = false;
  std::string error;            // when not connected
  std::vector<uint8_t> data;    // the far port's bytes the line delivered, when connected
  bool rate_changed = false;    // after the server closed
  std::string unusable_reason;  // why the rate change failed, without the line's name
  // How long before the line's last wait ended the server had said goodbye (0: not before).
  long long goodbye_ahead_ms = 0;
};

// Reads until `data_expected` bytes have come or the line has closed.
LineOutcome drive_rfc2217_line(const ServerRounds& rounds, size_t data_expected, uint32_t bit_rate,
                               const std::string& shown);

}  // namespace qel_fuzz
