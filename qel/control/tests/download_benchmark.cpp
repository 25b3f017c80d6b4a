// Line efficiency of the modem code stage in virtual time: the time the bytes need on the wire at the
// chosen rate, over the time from the start of the stream to the arrival of its last byte.
#include <cstdio>

#include "qel/control/download_steps.h"
#include "qel/control/image_streaming.h"
#include "qel/settings/settings.h"
#include "qel/control/tests/download_bench.h"
#include "qel/images/images.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/serial_port.h"

namespace {

// The efficiency is a fraction, 1 for a line that never idles. All three values are zero when the
// run failed.
struct Figure {
  double efficiency;
  double seconds;
  uint32_t xoffs;
};

// Runs the steps that come before the modem code, in order; the first failure skips the rest.
bool reach_modem_code_stage() {
  return look_for_modem(2, 1) && transmit_loader() && wait_for_reset() && look_for_modem(4, 2);
}

Figure measure(modem_sim::Config config, uint8_t divisor) {
  Bench bench(config);
  doubles::reset();
  // Set after the bench is built, as its constructor restores default_settings, and before the
  // port is opened.
  settings.divisor = divisor;
  serial_open();
  if (!reach_modem_code_stage()) return {0, 0, 0};
  xon_xoff = true;
  // The handshake and loader bytes have already arrived, so they are counted here and left out of
  // the check below.
  const size_t arrived_before = bench.modem().arrivals().size();
  const pc::Micros start = bench.now();
  if (stream_modem_code() != 0) return {0, 0, 0};
  // The last bytes can still be queued when the streamer returns; 100 ms of virtual time lets them
  // arrive.
  bench.pc().idle_until(bench.now() + 100000);
  const std::vector<pc::Micros>& arrivals = bench.modem().arrivals();
  // A lost or extra byte would make the timing meaningless, so such a run counts as failed.
  if (arrivals.size() - arrived_before != modem_code_length) return {0, 0, 0};
  const double bit_rate = 115200.0 / divisor;
  // Each byte takes ten bit times on the wire: at divisor 1, 11520 bytes need one second, at
  // divisor 2 they need two.
  const double wire_seconds = modem_code_length * 10.0 / bit_rate;
  const double seconds = static_cast<double>(arrivals.back() - start) / 1e6;
  return {wire_seconds / seconds, seconds, bench.report().stages.back().xoff_sent};
}

void print_figure(const char* what, const Figure& figure) {
  std::printf("%-52s %6.2f %%  (%.2f s, %u XOFF)\n", what, figure.efficiency * 100.0, figure.seconds, figure.xoffs);
}

}  // namespace

int main() {
  modem_sim::Config unlimited = modem_expecting_images();
  unlimited.buffer_size = 1u << 22;  // never full: no XOFF
  unlimited.write_speed = 100000000;
  const modem_sim::Config default_flow = modem_expecting_images();

  std::printf("Modem code stage, %u bytes, line efficiency in virtual time\n",
              static_cast<unsigned>(modem_code_length));
  print_figure("115200 bit/s, no XOFF", measure(unlimited, 1));
  print_figure("115200 bit/s, simulator's default flow control", measure(default_flow, 1));
  print_figure("57600 bit/s, no XOFF", measure(unlimited, 2));
  print_figure("57600 bit/s, simulator's default flow control", measure(default_flow, 2));
  return 0;
}
