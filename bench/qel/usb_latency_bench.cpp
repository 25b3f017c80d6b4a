// How many bytes the PC sends after the modem's XOFF when the line hands the modem's bytes over
// late, as a USB serial adapter does (an FTDI adapter holds received bytes for up to its latency
// timer, 16 ms by default). The loader stage, in virtual time on the emulated PC, against the
// simulated modem, its flash slower than the slowest line (800 bytes a second) so that every rate
// meets XOFF: with its default buffer (256 bytes, XOFF 8 bytes before full), and with room for 512
// bytes after its XOFF, so that every byte the PC sends after it is counted.
#include <cstdio>
#include <deque>

#include "modem-sim/pc/modem_line_peer.h"
#include "qel/control/download_steps.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "tests/support/download_bench.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "qel/platform/machine.h"
#include "qel/serial/countdowns.h"
#include "qel/serial/keyboard_lock.h"
#include "qel/serial/serial_port.h"

namespace {

// The modem's bytes reach the PC `latency` after they have reached the adapter.
class LateDelivery : public pc::LinePeer {
 public:
  LateDelivery(pc::LinePeer& modem, pc::Micros latency) : modem_(modem), latency_(latency) {}

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override { modem_.receive(byte, bit_rate, now); }

  void advance(pc::Micros now, pc::LineOutput& out) override {
    held_.now = now;
    modem_.advance(now, held_);
    while (!held_.bytes.empty() &&
           now + pc::frame_time(held_.bytes.front().bit_rate) >= held_.bytes.front().at_adapter + latency_) {
      out.send(held_.bytes.front().byte, held_.bytes.front().bit_rate);
      held_.bytes.pop_front();
    }
  }

 private:
  struct Held {
    uint8_t byte;
    uint32_t bit_rate;
    pc::Micros at_adapter;  // the end of its stop bit at the adapter
  };
  // The wire from the modem to the adapter: one byte after the other, 10 bit times each.
  struct Adapter : pc::LineOutput {
    void send(uint8_t byte, uint32_t bit_rate) override {
      pc::Micros start = bytes.empty() || bytes.back().at_adapter < now ? now : bytes.back().at_adapter;
      bytes.push_back({byte, bit_rate, start + pc::frame_time(bit_rate)});
    }
    pc::Micros now = 0;
    std::deque<Held> bytes;
  };

  pc::LinePeer& modem_;
  pc::Micros latency_;
  Adapter held_;
};

struct Outcome {
  int16_t status;
  modem_sim::StageReport stage;
};

Outcome loader_stage(uint8_t divisor, pc::Micros latency, uint32_t buffer_size, uint32_t xoff_margin) {
  modem_sim::Config config = modem_expecting_images();
  config.buffer_size = buffer_size;
  config.xoff_margin = xoff_margin;
  config.write_speed = 800;
  modem_sim::ModemLinePeer modem(config);
  LateDelivery line(modem, latency);
  pc::VirtualClock clock;
  pc::EmulatedPc machine(clock, line);
  pc::ActivePc active(machine);
  reset_program_state();
  settings.divisor = divisor;
  settings.verbose = false;
  settings.skip_prompt = true;

  keyboard_lock();
  serial_open();
  gap_ticks = 12;
  while (gap_ticks != 0) wait_here();
  if (look_for_modem(2, 1)) transmit_loader();
  serial_close();
  keyboard_unlock();
  const modem_sim::Report& report = modem.report();
  return {status, report.stages.empty() ? modem_sim::StageReport{} : report.stages.front()};
}

void print_row(uint8_t divisor, pc::Micros latency, const Outcome& outcome) {
  const modem_sim::StageReport& stage = outcome.stage;
  double average = stage.xoff_sent == 0 ? 0.0 : double(stage.bytes_while_xoff) / stage.xoff_sent;
  std::printf("%9u %6.0f ms %6u %9u (%6.1f) %9u %7d\n", 115200u / divisor, latency / 1000.0, stage.xoff_sent,
              stage.bytes_while_xoff, average, stage.overruns, outcome.status);
}

}  // namespace

int main() {
  const uint8_t divisors[] = {1, 2, 3, 6, 12};
  const pc::Micros latencies[] = {0, 1000, 16000};
  struct Buffer {
    const char* title;
    uint32_t size;
    uint32_t xoff_margin;
  };
  const Buffer buffers[] = {{"modem buffer 256 bytes, XOFF 8 bytes before full", 256, 8},
                            {"modem buffer 1024 bytes, XOFF 512 bytes before full", 1024, 512}};
  for (const Buffer& buffer : buffers) {
    std::printf("%s; bytes after XOFF beyond the one in flight\n", buffer.title);
    std::printf("%9s %9s %6s %18s %9s %7s\n", "bit/s", "latency", "XOFFs", "after XOFF (avg)", "overruns", "status");
    for (uint8_t divisor : divisors)
      for (pc::Micros latency : latencies)
        print_row(divisor, latency, loader_stage(divisor, latency, buffer.size, buffer.xoff_margin));
    std::printf("\n");
  }
  return 0;
}
