// How fast the emulated PC runs the serial layer: emulated seconds per real second while the program
// waits, and while it streams bytes out through serial_put at 115200 bit/s with the peer answering.
#include <chrono>
#include <cstdio>

#include "qel/settings/settings.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "tests/support/scripted_peer.h"
#include "qel/platform/machine.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"
#include "qel/serial/serial_port.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, const pc::EmulatedPc& machine, pc::Micros start, double real_seconds) {
  double emulated = (machine.now() - start) / 1e6;
  std::printf("%-44s %8.2f emulated s in %6.3f s real: %7.1f x real time\n", what, emulated, real_seconds,
              emulated / real_seconds);
}

}  // namespace

int main() {
  pc::VirtualClock clock;
  pc::ScriptedPeer peer;
  pc::EmulatedPc machine(clock, peer);
  pc::ActivePc active(machine);
  settings = default_settings;
  settings.divisor = 1;
  serial_open();

  pc::Micros start = machine.now();
  auto real_start = std::chrono::steady_clock::now();
  timeout_ticks = 180;
  while (timeout_ticks != 0) wait_here();
  report("waiting out a 180-tick countdown", machine, start, seconds_since(real_start));

  const int bytes = 200'000;
  for (int i = 0; i < bytes; ++i) peer.send_at(0, static_cast<uint8_t>(i), 115200);
  start = machine.now();
  real_start = std::chrono::steady_clock::now();
  int received = 0;
  for (int i = 0; i < bytes; ++i) {
    while (!serial_put(static_cast<uint8_t>(i))) wait_here();
    uint8_t byte;
    while (serial_get(byte)) ++received;
  }
  uint8_t byte;
  for (timeout_ticks = 2; timeout_ticks != 0; wait_here())
    while (serial_get(byte)) ++received;
  report("200000 bytes each way at 115200 bit/s", machine, start, seconds_since(real_start));
  std::printf("received %d of %d, dropped %u, port accesses cost %llu us, wait passes %llu us\n", received, bytes,
              unsigned{rx_dropped}, static_cast<unsigned long long>(machine.config().port_access_cost),
              static_cast<unsigned long long>(machine.config().wait_pass_cost));
  serial_close();
  return 0;
}
