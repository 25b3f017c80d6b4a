// Arbitrary "qmb.cfg" contents through the configuration script runner, against the simulated modem
// in virtual time. One whole download brings the modem to its restarted state once; every input then
// starts from a copy of that modem, on a machine in the state the download leaves it for the script.
// Wait passes skip the silence up to the next thing the machine or the modem does, so the seconds a
// script waits by its rules cost a few hundred passes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/qel/script_folder.h"
#include "fuzz/qel/skipping_clock.h"
#include "modem-sim/pc/modem_line_peer.h"
#include "qel/hardware/bios_vectors.h"
#include "qel/control/config_script.h"
#include "qel/control/qel_main.h"
#include "tests/support/download_bench.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/serial_port.h"

namespace {

const uint8_t xon = 0x11;
const uint8_t xoff = 0x13;
const std::string headings = "\nWAITING FOR MODEM TO RESET...\nNow running configuration file...\n\n";
// Longer than any line can take by the rules: a stalled offer, then a reply that keeps coming.
const pc::Micros time_per_line = 30000000;
// At 57600 bit/s a byte takes 174 us: a wait pass of 100 us still meets every byte in the UART.
const pc::Micros wait_pass_cost = 100;

void fail(const char* what, const std::string& detail) { qel_fuzz::fail("qel script", what, detail); }

// The modem carried on from where an earlier machine left it: its time goes on from `start`. Notes
// what crosses the line.
class ContinuedModem : public qel_fuzz::ForeseeableLine {
 public:
  ContinuedModem(const modem_sim::ModemLinePeer& modem, pc::Micros start, pc::Micros time_limit)
      : modem_(modem), start_(start), time_limit_(time_limit) {}

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override {
    received_ += static_cast<char>(byte);
    modem_.receive(byte, bit_rate, start_ + now);
  }
  void advance(pc::Micros now, pc::LineOutput& out) override {
    if (now > time_limit_) fail("hang: the script runs beyond its time", "");
    Noting noting(out, sent_);
    modem_.advance(start_ + now, noting);
  }

  pc::Micros next_change(pc::Micros now) const override {
    const pc::Micros at = modem_.next_change(start_ + now);
    return at <= start_ + now ? now : at - start_;
  }
  const modem_sim::ModemLinePeer& modem() const { return modem_; }
  const std::string& received() const { return received_; }
  const std::string& sent() const { return sent_; }

 private:
  class Noting : public pc::LineOutput {
   public:
    Noting(pc::LineOutput& out, std::string& sent) : out_(out), sent_(sent) {}
    void send(uint8_t byte, uint32_t bit_rate) override {
      sent_ += static_cast<char>(byte);
      out_.send(byte, bit_rate);
    }

   private:
    pc::LineOutput& out_;
    std::string& sent_;
  };

  modem_sim::ModemLinePeer modem_;
  pc::Micros start_;
  pc::Micros time_limit_;
  std::string received_;
  std::string sent_;
};

struct Restarted {
  modem_sim::ModemLinePeer modem;
  pc::Micros time;
};

// A whole download without a script leaves the modem restarted with the new code. The modem is copied
// for every input, so it keeps no copy of the images to compare with (the download tests do that).
Restarted restarted_modem() {
  modem_sim::Config config = modem_expecting_images();
  config.loader = {};
  config.modem_code = {};
  ContinuedModem line(modem_sim::ModemLinePeer(config), 0, ~pc::Micros{0});
  pc::VirtualClock clock;
  pc::EmulatedPc machine(clock, line);
  pc::ActivePc active(machine);
  reset_program_state();
  doubles::reset();
  std::string program = "qel", quiet = "/Q";
  char* argv[] = {&program[0], &quiet[0], nullptr};
  if (qel_main(2, argv) != 0) fail("the download before the script failed", doubles::standard_output);
  return {line.modem(), machine.now()};
}

const Restarted& restarted() {
  static const Restarted modem = restarted_modem();
  return modem;
}

std::string without_flow_control(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (static_cast<uint8_t>(c) != xon && static_cast<uint8_t>(c) != xoff) kept += c;
  }
  return kept;
}

// True when every byte of `part` occurs in `whole` in the same order.
bool in_order_within(const std::string& part, const std::string& whole) {
  size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return true;
}

void check_script(const std::string& content) {
  // Each read takes a line or 79 characters of one.
  size_t lines = content.size() / 79 + 2;
  for (char c : content) lines += c == '\n';
  ContinuedModem line(restarted().modem, restarted().time, static_cast<pc::Micros>(lines) * time_per_line);
  qel_fuzz::SkippingClock clock(line);
  pc::PcConfig config;
  config.wait_pass_cost = wait_pass_cost;
  pc::EmulatedPc machine(clock, line, config);
  pc::ActivePc active(machine);
  reset_program_state();
  doubles::reset();
  const MachineHooks before = hooks_of(machine);

  {
    qel_fuzz::ScriptFolder folder(content);
    serial_open();
    xon_xoff = true;  // as the streaming left it
    run_config_script();
    serial_close();
  }

  const std::string& output = doubles::standard_output;
  if (output.compare(0, headings.size(), headings) != 0) fail("the headings are missing", output);
  // Everything the modem answered is echoed as it came, flow control aside. An XOFF in the echo
  // holds the PC off for good, so then the script ends early and the echo may stop short. Nothing is
  // read while a line is sent: a long script line of carriage returns brings more answers than the
  // receive ring holds, and those beyond it are dropped and counted, so then the echo is the
  // answers in order with gaps.
  const std::string answered = without_flow_control(line.sent());
  const std::string echoed = output.substr(headings.size());
  const bool held_off = answered.size() != line.sent().size();
  const bool echo_holds = rx_dropped != 0 ? in_order_within(echoed, answered)
                          : held_off      ? answered.compare(0, echoed.size(), echoed) == 0
                                          : echoed == answered;
  if (!echo_holds) fail("the echo is not what the modem answered", output);
  // The PC sends nothing but the script's own bytes and carriage returns.
  bool in_script[256] = {};
  for (char c : content) in_script[static_cast<uint8_t>(c)] = true;
  for (char c : line.received()) {
    if (c != '\r' && !in_script[static_cast<uint8_t>(c)]) fail("a byte that is not in the script was sent", output);
  }
  if (line.modem().report().violations.size() != restarted().modem.report().violations.size()) {
    fail("the modem saw the PC break the protocol", line.modem().report().violations.back());
  }
  if (!(hooks_of(machine) == before)) {
    fail("the port was not given back", "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  restarted();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_script(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
