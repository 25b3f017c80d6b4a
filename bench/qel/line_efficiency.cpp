// Line efficiency of the modem code stage in virtual time at the given bit rates (default 9600, 57600
// and 115200): the time the bytes need on the wire, over the time from the start of the stream to the
// arrival of its last byte at the modem. Once with a flash faster than the line, so nothing but the
// program can idle the line, and once with the simulator's own buffer and flash speed, whose XOFF
// pauses set the pace when the line outruns the flash. The emulated UART sends a frame in whole
// microseconds (87 us at 115200 bit/s, for 86.8), so the last column is against that frame time: what
// the program itself leaves idle on the emulated line.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "qel/control/download_steps.h"
#include "qel/control/image_streaming.h"
#include "qel/settings/settings.h"
#include "tests/support/download_bench.h"
#include "qel/images/images.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/platform/linux/pc/uart8250.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/serial_port.h"

namespace {

struct Stream {
  bool complete;
  double seconds;
  uint32_t xoffs;
};

// Both handshakes and the loader as in a download, then the modem code stage alone, timed.
Stream stream_at(const modem_sim::Config& modem, uint8_t divisor) {
  Bench bench(modem);
  doubles::reset();
  settings.divisor = divisor;
  serial_open();
  if (!(look_for_modem(2, 1) && transmit_loader() && wait_for_reset() && look_for_modem(4, 2))) {
    return {false, 0, 0};
  }
  xon_xoff = true;
  const size_t arrived_before = bench.modem().arrivals().size();
  const pc::Micros start = bench.now();
  if (stream_modem_code() != 0) return {false, 0, 0};
  bench.pc().idle_until(bench.now() + 100000);
  const std::vector<pc::Micros>& arrivals = bench.modem().arrivals();
  if (arrivals.size() - arrived_before != modem_code_length) return {false, 0, 0};
  return {true, static_cast<double>(arrivals.back() - start) / 1e6, bench.report().stages.back().xoff_sent};
}

bool print_row(unsigned bit_rate, const char* modem_name, const modem_sim::Config& modem) {
  const Stream stream = stream_at(modem, static_cast<uint8_t>(115200 / bit_rate));
  if (!stream.complete) {
    std::printf("%6u  %-36s the stream did not complete\n", bit_rate, modem_name);
    return false;
  }
  const double wire_seconds = modem_code_length * 10.0 / bit_rate;
  const double emulated_wire_seconds = modem_code_length * static_cast<double>(pc::frame_time(bit_rate)) / 1e6;
  std::printf("%6u  %-36s %8.2f %8.2f %6u %9.2f %% %9.2f %%\n", bit_rate, modem_name, wire_seconds, stream.seconds,
              static_cast<unsigned>(stream.xoffs), 100.0 * wire_seconds / stream.seconds,
              100.0 * emulated_wire_seconds / stream.seconds);
  return true;
}

bool is_divisor_rate(long bit_rate) { return bit_rate > 0 && bit_rate <= 115200 && 115200 % bit_rate == 0; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<unsigned> bit_rates;
  for (int i = 1; i < argc; ++i) {
    const long bit_rate = std::strtol(argv[i], nullptr, 10);
    if (!is_divisor_rate(bit_rate) || 115200 / bit_rate > 255) {
      std::fprintf(stderr, "usage: %s [BIT_RATE...]  (rates that divide 115200, 9600 57600 115200 if none)\n", argv[0]);
      return 2;
    }
    bit_rates.push_back(static_cast<unsigned>(bit_rate));
  }
  if (bit_rates.empty()) bit_rates = {9600, 57600, 115200};

  modem_sim::Config fast_flash = modem_expecting_images();
  fast_flash.buffer_size = 1u << 22;  // never full: no XOFF
  fast_flash.write_speed = 100000000;
  const modem_sim::Config default_modem = modem_expecting_images();

  std::printf("Modem code stage, %u bytes, in virtual time\n", static_cast<unsigned>(modem_code_length));
  std::printf("%6s  %-36s %8s %8s %6s %11s %11s\n", "bit/s", "modem", "wire s", "stream s", "XOFF", "efficiency",
              "of emulated");
  bool complete = true;
  for (unsigned bit_rate : bit_rates) {
    complete = print_row(bit_rate, "flash faster than the line", fast_flash) && complete;
    complete = print_row(bit_rate, "256-byte buffer, flash 4000 bytes/s", default_modem) && complete;
  }
  return complete ? 0 : 1;
}
