// The configuration script runner against a modem that answers commands, or holds the line off.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "qel/control/config_script.h"
#include "tests/support/download_bench.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/serial_port.h"

namespace {

const uint32_t line_rate = 57600;
const std::string headings = "\nWAITING FOR MODEM TO RESET...\nNow running configuration file...\n\n";
const std::string ok_reply = "\r\nOK\r\n";

// A restarted modem: echoes each command byte and answers each carriage return with OK; or says
// nothing; or stops the PC with XOFF after some bytes and never lets it go on; or, after the first
// command, goes on sending for minutes without a pause.
class CommandModem : public pc::LinePeer {
 public:
  enum class Mode { answer, silent, xoff_for_ever, chatter };
  explicit CommandModem(Mode mode, size_t xoff_after = 0) : mode_(mode), xoff_after_(xoff_after) {}

  void receive(uint8_t byte, uint32_t, pc::Micros now) override {
    received_ += static_cast<char>(byte);
    arrivals_.push_back(now);
    if (mode_ == Mode::xoff_for_ever && received_.size() == xoff_after_) queue(XOFF);
    if (mode_ == Mode::chatter && !chattering_) {
      chattering_ = true;
      chatter_ends_ = now + chatter_time;
    }
    if (mode_ != Mode::answer) return;
    queue(byte);
    if (byte == '\r') {
      for (char c : ok_reply) queue(static_cast<uint8_t>(c));
    }
  }
  void advance(pc::Micros now, pc::LineOutput& out) override {
    if (chattering_ && now >= next_chatter_ && now < chatter_ends_) {
      queue('.');
      next_chatter_ = now + chatter_interval;
    }
    for (uint8_t byte : pending_) {
      out.send(byte, line_rate);
      last_reply_queued_ = now;
    }
    pending_.clear();
  }

  const std::string& received() const { return received_; }
  const std::vector<pc::Micros>& arrivals() const { return arrivals_; }
  pc::Micros last_reply_queued() const { return last_reply_queued_; }

 private:
  void queue(uint8_t byte) { pending_.push_back(byte); }

  static const pc::Micros chatter_interval = 270000;  // about 5 ticks: never a quiet gap
  static const pc::Micros chatter_time = 200000000;

  Mode mode_;
  size_t xoff_after_;
  bool chattering_ = false;
  pc::Micros next_chatter_ = 0;
  pc::Micros chatter_ends_ = 0;
  std::string received_;
  std::vector<pc::Micros> arrivals_;
  std::vector<uint8_t> pending_;
  pc::Micros last_reply_queued_ = 0;
};

// The machine as the download leaves it for the script: port open, XON/XOFF obeyed.
class ScriptRun {
 public:
  explicit ScriptRun(CommandModem::Mode mode, size_t xoff_after = 0)
      : modem_(mode, xoff_after), pc_(clock_, modem_), active_(pc_) {
    reset_program_state();
    doubles::reset();
    serial_open();
    xon_xoff = true;
  }

  // Runs the script and returns how long it took, in ticks.
  double run() {
    const pc::Micros start = pc_.now();
    run_config_script();
    pc_.idle_until(pc_.now() + 100000);  // the last bytes leave the UART
    return in_ticks(pc_.now() - 100000 - start);
  }

  ScopedDirectory directory;
  pc::VirtualClock clock_;
  CommandModem modem_;
  pc::EmulatedPc pc_;
  pc::ActivePc active_;
};

TEST(ConfigScript, SendsEachLineWithACarriageReturnAndEchoesTheReplies) {
  ScriptRun script(CommandModem::Mode::answer);
  script.directory.write("qmb.cfg", "AT&F\nAT&W\n");
  script.run();
  EXPECT_EQ(script.modem_.received(), "AT&F\rAT&W\r");
  EXPECT_EQ(doubles::standard_output, headings + "AT&F\r" + ok_reply + "AT&W\r" + ok_reply);
  // The first command waits for the modem's reset: 72 ticks.
  const double first = in_ticks(script.modem_.arrivals().front());
  EXPECT_GE(first, 71.0);
  EXPECT_LE(first, 72.1);
}

TEST(ConfigScript, NoFileDoesNothing) {
  ScriptRun script(CommandModem::Mode::answer);
  EXPECT_LT(script.run(), 1.0);
  EXPECT_EQ(doubles::standard_output, "");
  EXPECT_EQ(script.modem_.received(), "");
}

TEST(ConfigScript, EmptyFilePrintsTheHeadingsOnly) {
  ScriptRun script(CommandModem::Mode::answer);
  script.directory.write("qmb.cfg", "");
  script.run();
  EXPECT_EQ(doubles::standard_output, headings);
  EXPECT_EQ(script.modem_.received(), "");
}

struct LineCase {
  const char* name;
  std::string script;
  std::string sent;
};

// Cases show by name in test listings.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ScriptLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLines, AreSentWholeWithOneCarriageReturn) {
  ScriptRun script(CommandModem::Mode::silent);
  script.directory.write("qmb.cfg", GetParam().script);
  script.run();
  EXPECT_EQ(script.modem_.received(), GetParam().sent);
}

const std::string long_command = "AT" + std::string(120, 'S') + "=1";
const std::string command_of_79 = "AT" + std::string(77, 'X');

INSTANTIATE_TEST_SUITE_P(
    ConfigScript, ScriptLines,
    ::testing::Values(LineCase{"last_line_without_end", "AT&F\nATZ", "AT&F\rATZ\r"},
                      LineCase{"line_longer_than_the_buffer", long_command + "\nAT&W\n", long_command + "\rAT&W\r"},
                      LineCase{"line_filling_the_buffer", command_of_79 + "\nAT\n", command_of_79 + "\rAT\r"},
                      LineCase{"long_last_line_without_end", long_command, long_command + "\r"},
                      LineCase{"line_starting_with_zero_byte", std::string("\0ATH\nATZ\n", 9), "ATZ\r"},
                      LineCase{"empty_line", "\nATZ\n", "\rATZ\r"},
                      LineCase{"dos_line_ends", "AT&F\r\nAT&W\r\n", "AT&F\rAT&W\r"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// Without a reply each line is followed by 9 ticks of listening; after a reply the next line waits for
// 18 quiet ticks after its last byte.
TEST(ConfigScript, GapsBetweenLines) {
  {
    ScriptRun script(CommandModem::Mode::silent);
    script.directory.write("qmb.cfg", "AT&F\nAT&W\n");
    script.run();
    const std::vector<pc::Micros>& arrivals = script.modem_.arrivals();
    const double gap = in_ticks(arrivals.at(5) - arrivals.at(4));
    EXPECT_GE(gap, 8.0);
    EXPECT_LE(gap, 9.1);
  }
  {
    ScriptRun script(CommandModem::Mode::answer);
    script.directory.write("qmb.cfg", "AT&F\nAT&W\n");
    script.run();
    const std::vector<pc::Micros>& arrivals = script.modem_.arrivals();
    const pc::Micros last_reply_of_first_line = arrivals.at(4) + 7 * 10000000 / line_rate;
    const double gap = in_ticks(arrivals.at(5) - last_reply_of_first_line);
    EXPECT_GE(gap, 17.0);
    EXPECT_LE(gap, 18.1);
  }
}

// The backlog takes ten bytes; after that the line waits for the transmitter, which the XOFF holds:
// 180 ticks later the rest of the script is dropped.
TEST(ConfigScript, TransmitterHeldOffEndsTheScript) {
  ScriptRun script(CommandModem::Mode::xoff_for_ever, 2);
  script.directory.write("qmb.cfg", "ATDT0123456789012345\nAT&W\n");
  const double ticks = script.run();
  EXPECT_GE(ticks, 251.0);
  EXPECT_LE(ticks, 252.1);
  EXPECT_LE(script.modem_.received().size(), 4u);
  EXPECT_EQ(doubles::standard_output, headings);
  EXPECT_EQ(static_cast<uint16_t>((tx_head - tx_tail) & (TX_RING_SIZE - 1)), TX_BUSY_LIMIT);
}

// A modem that keeps sending holds each reply for a minute at most; then the next line follows.
TEST(ConfigScript, ReplyWithoutPauseEndsAfterAMinute) {
  ScriptRun script(CommandModem::Mode::chatter);
  script.directory.write("qmb.cfg", "ATI\nAT&W\n");
  script.run();
  EXPECT_EQ(script.modem_.received(), "ATI\rAT&W\r");
  const std::vector<pc::Micros>& arrivals = script.modem_.arrivals();
  const double reply = in_ticks(arrivals.at(4) - arrivals.at(3));
  EXPECT_GE(reply, 1091.0);
  EXPECT_LE(reply, 1092.1);
}

}  // namespace
