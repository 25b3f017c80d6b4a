// Waits that follow queued bytes keep the transmitter going: bytes held by an XOFF leave once the XON
// comes, whether the program is waiting for the modem's verdict or offering a script byte.
#include <gtest/gtest.h>

#include <string>

#include "modem-sim/pc/modem_line_peer.h"
#include "qel/control/config_script.h"
#include "qel/control/download_steps.h"
#include "qel/control/status.h"
#include "tests/support/download_bench.h"
#include "qel/images/images.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "tests/support/scripted_peer.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/serial_port.h"

namespace {

const uint32_t line_rate = 57600;
const pc::Micros pause_length = 20000;

// The simulated modem, which sends one XOFF, and the XON a little later, as the loader byte that lies
// `before_end` bytes before the end arrives.
class PausingModem : public pc::LinePeer {
 public:
  PausingModem(modem_sim::Config config, uint32_t before_end)
      : modem_(std::move(config)), pause_at_(loader_length - before_end) {}

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override {
    modem_.receive(byte, bit_rate, now);
    const modem_sim::Report& report = modem_.report();
    if (!paused_ && report.stages.size() == 1 && report.stages[0].bytes == pause_at_) {
      paused_ = true;
      xoff_due_ = true;
      xon_at_ = now + pause_length;
    }
  }
  void advance(pc::Micros now, pc::LineOutput& out) override {
    modem_.advance(now, out);
    if (xoff_due_) {
      out.send(XOFF, line_rate);
      xoff_due_ = false;
      xon_due_ = true;
    }
    if (xon_due_ && now >= xon_at_) {
      out.send(XON, line_rate);
      xon_due_ = false;
    }
  }

  const modem_sim::Report& report() const { return modem_.report(); }
  bool paused() const { return paused_; }

 private:
  modem_sim::ModemLinePeer modem_;
  uint32_t pause_at_;
  bool paused_ = false;
  bool xoff_due_ = false;
  bool xon_due_ = false;
  pc::Micros xon_at_ = 0;
};

// A buffer that takes the whole loader, so that the modem's own flow control stays out of the way.
modem_sim::Config modem_with_room_for_the_loader() {
  modem_sim::Config config = modem_expecting_images();
  config.buffer_size = 2u * loader_length;
  return config;
}

class LoaderEndHeldOff : public ::testing::TestWithParam<uint32_t> {
 protected:
  LoaderEndHeldOff() : modem_(modem_with_room_for_the_loader(), GetParam()), pc_(clock_, modem_), active_(pc_) {
    reset_program_state();
    doubles::reset();
    serial_open();
  }

  pc::VirtualClock clock_;
  PausingModem modem_;
  pc::EmulatedPc pc_;
  pc::ActivePc active_;
};

// Wherever the pause falls among the last bytes, also after the streamer has handed the rest to the
// ring and gone on to wait for the verdict, the whole loader arrives and the modem accepts it.
TEST_P(LoaderEndHeldOff, WholeLoaderArrivesAndIsAccepted) {
  ASSERT_TRUE(look_for_modem(2, 1));
  EXPECT_TRUE(transmit_loader());
  EXPECT_EQ(status, STATUS_DOWNLOAD_OK);
  ASSERT_TRUE(modem_.paused());
  ASSERT_EQ(modem_.report().stages.size(), 1u);
  EXPECT_EQ(modem_.report().stages[0].bytes, loader_length);
  EXPECT_EQ(modem_.report().stages[0].final_report, STATUS_DOWNLOAD_OK);
  EXPECT_TRUE(modem_.report().violations.empty()) << modem_.report().violations.front();
}

// One more than the busy limit: every way the last bytes can lie in the ring.
INSTANTIATE_TEST_SUITE_P(DownloadFlowRestart, LoaderEndHeldOff, ::testing::Range(1u, TX_BUSY_LIMIT + 2u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return std::to_string(info.param) + "_bytes_before_the_end";
                         });

// The modem holds the line off before the script starts and lets it go later: either while the first
// line is half queued (the runner, offering its next byte, gets the rest out) or while the whole line
// waits behind the XOFF and the runner listens for the reply (it must kick the line's tail out).
struct HeldScript {
  const char* name;
  const char* script;
  pc::Micros xon_after_reset_pause;
  const char* expected;
};

class ScriptHeldOff : public ::testing::TestWithParam<HeldScript> {};

TEST_P(ScriptHeldOff, EveryByteLeavesAfterTheXon) {
  const HeldScript& held = GetParam();
  ScopedDirectory directory;
  directory.write("qmb.cfg", held.script);
  pc::VirtualClock clock;
  pc::ScriptedPeer modem;
  pc::EmulatedPc machine(clock, modem);
  pc::ActivePc active(machine);
  reset_program_state();
  doubles::reset();
  serial_open();
  xon_xoff = true;
  const pc::Micros reset_pause = 72 * 54925;  // the runner waits this long before its first byte
  const pc::Micros xon_time = reset_pause + held.xon_after_reset_pause;
  modem.send_at(0, XOFF, line_rate);
  modem.send_at(xon_time, XON, line_rate);

  run_config_script();
  machine.idle_until(machine.now() + 100000);

  const std::vector<uint8_t> received = modem.received_bytes();
  ASSERT_EQ(std::string(received.begin(), received.end()), held.expected);
  EXPECT_GT(modem.received().front().time, xon_time);
}

INSTANTIATE_TEST_SUITE_P(DownloadFlowRestart, ScriptHeldOff,
                         ::testing::Values(HeldScript{"xon_while_a_line_is_offered", "ATDT0123456789012345\nAT&W\n",
                                                      1000000, "ATDT0123456789012345\rAT&W\r"},
                                           HeldScript{"xon_while_the_reply_is_awaited", "AT&F\n", 200000, "AT&F\r"}),
                         [](const ::testing::TestParamInfo<HeldScript>& info) { return info.param.name; });

}  // namespace
