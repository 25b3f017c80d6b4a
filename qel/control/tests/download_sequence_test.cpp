// Whole runs of the program, from the command line to the exit status, in virtual time against the
// simulated modem: the transcripts, the failure outcomes and the machine given back.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "qel/hardware/bios_vectors.h"
#include "qel/control/qel_main.h"
#include "tests/support/download_bench.h"
#include "qel/platform/doubles/platform_doubles.h"

namespace {

// The vectors and the interrupt mask that the download takes over.
struct MachineHooks {
  // Vector 0x0B is the one IRQ 3 raises on a PC: the first interrupt controller's lines start at
  // 8, and 8 + 3 = 11.
  FarPointer uart;
  FarPointer timer;
  FarPointer keyboard;
  uint8_t mask;
};

// The machine of the running test, or null when there is none. The output hook set in run_qel
// reads through it, so a test that sets it must clear it before its bench is destroyed.
pc::EmulatedPc* watched = nullptr;
std::vector<MachineHooks> hooks_at_message;

// Reads the state at the moment of the call, so the snapshot to compare with must be taken before
// the run. The UART vector read is the one for IRQ 3, which suits runs that keep the default IRQ.
MachineHooks hooks_of(pc::EmulatedPc& machine) {
  return {machine.vector(0x0B), machine.vector(VECTOR_USER_TICK), machine.vector(VECTOR_KEYBOARD),
          machine.pic().read(PIC_IMR)};
}

bool operator==(const MachineHooks& a, const MachineHooks& b) {
  return a.uart == b.uart && a.timer == b.timer && a.keyboard == b.keyboard && a.mask == b.mask;
}

using modem_sim::FaultKind;

const uint8_t irq3_bit = 0x08;

// Calls the program's entry point in-process. The arguments are taken by value because argv needs
// writable characters that live as long as the call, and the program name is inserted before any
// pointer is taken, since an insertion can move the strings. The reset precedes the keys and the
// hook so that it cannot undo them.
int run_qel(std::vector<std::string> arguments, const std::string& keys = "") {
  arguments.insert(arguments.begin(), "qel");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  doubles::reset();
  doubles::queue_keys(keys);
  hooks_at_message.clear();
  // The machine as each piece of text goes out; the last is the final status message.
  doubles::on_standard_output = [] {
    // Takes one snapshot per output call, so back() later shows the machine as it was when the
    // last text went out, not as it was after the program returned.
    if (watched != nullptr) hooks_at_message.push_back(hooks_of(*watched));
  };
  return qel_main(static_cast<int>(arguments.size()), argv.data());
}

std::string golden(const std::string& name) { return read_file(std::string(QEL_GOLDEN_DIR) + "/" + name); }

// The size test comes first because the subtraction is unsigned: a 3-character text with a
// 5-character ending would wrap to a huge position and make compare throw.
bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class DownloadRun : public ::testing::Test {
 protected:
  explicit DownloadRun(modem_sim::Config config = modem_expecting_images()) : bench_(config) {
    watched = &bench_.pc();
    before_ = hooks_of(bench_.pc());
  }
  // This body runs before bench_ is destroyed, so the output hook cannot reach a machine that no
  // longer exists.
  ~DownloadRun() override { watched = nullptr; }

  ScopedDirectory directory_;
  Bench bench_;
  MachineHooks before_;
};

TEST_F(DownloadRun, VerboseTranscriptWithScript) {
  directory_.write("qmb.cfg", "AT&F\nAT&W\n");
  EXPECT_EQ(run_qel({"/P"}), 0);
  EXPECT_EQ(doubles::standard_output, golden("download_verbose.txt"));
  EXPECT_EQ(bench_.report().command_lines, (std::vector<std::string>{"AT&F", "AT&W"}));
  const std::vector<uint8_t>& sent = bench_.modem().bytes();
  const std::string script = "AT&F\rAT&W\r";
  // The script has to be the very last thing sent: the final 10 bytes the modem received are
  // compared, carriage returns included.
  EXPECT_EQ(std::string(sent.end() - static_cast<long>(script.size()), sent.end()), script);
}

TEST_F(DownloadRun, QuietTranscriptWithScript) {
  directory_.write("qmb.cfg", "AT&F\nAT&W\n");
  EXPECT_EQ(run_qel({"/Q"}), 0);
  EXPECT_EQ(doubles::standard_output, golden("download_quiet.txt"));
}

TEST_F(DownloadRun, WithoutScriptEndsWithTheSuccessMessage) {
  EXPECT_EQ(run_qel({"/P"}), 0);
  EXPECT_TRUE(ends_with(doubles::standard_output, "\n  Modem reports successful download!\n"));
  EXPECT_EQ(doubles::standard_output.find("WAITING FOR MODEM TO RESET"), std::string::npos);
  EXPECT_TRUE(bench_.report().command_lines.empty());
}

TEST_F(DownloadRun, FlashHoldsBothImagesByteForByte) {
  EXPECT_EQ(run_qel({"/Q"}), 0);
  const std::vector<modem_sim::StageReport>& stages = bench_.report().stages;
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(data_of(stages[0].flash), data_of(loader_bytes()));
  EXPECT_EQ(data_of(stages[1].flash), data_of(modem_code_bytes()));
  EXPECT_EQ(stages[0].bytes, loader_bytes().size());
  EXPECT_EQ(stages[1].bytes, modem_code_bytes().size());
  // front() is evaluated only when the expectation fails, and then the list has at least one
  // entry.
  EXPECT_TRUE(bench_.report().violations.empty()) << bench_.report().violations.front();
}

// The wake sequence follows the 12 ticks of settling after the port is taken.
TEST_F(DownloadRun, WakesTheModemAfterTheSettlingPause) {
  EXPECT_EQ(run_qel({"/Q"}), 0);
  const double first_wake_byte = in_ticks(bench_.modem().arrivals().front());
  // A wait can begin partway through a tick, so 12 ticks may last little more than 11. The arrival
  // time is used without subtracting a start, which relies on the bench's clock beginning at zero.
  EXPECT_GE(first_wake_byte, 11.0);
  EXPECT_LE(first_wake_byte, 12.1);
}

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  modem_sim::Fault fault;
  std::string last_text;
  // Not always the number in the message: the rows for an unknown message print ERROR(31) and exit
  // with 32.
  int exit_status;
  // Whether the run gets as far as taking over the port; it selects how the interrupt mask is
  // checked at the end.
  bool machine_taken;
  // In microseconds, so one second by default. The row with 70000000 makes the erase last 70
  // seconds, longer than the 1092 ticks (about 60 seconds) that the program waits for the report.
  modem_sim::Micros erase_time = 1000000;
  std::string keys = "";
};

// Cases show by name in test listings.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailureTable : public ::testing::TestWithParam<FailureCase> {};

// Builds its own bench instead of using DownloadRun, because the row's fault and erase time must
// be in the configuration before the bench is constructed. The script file exists in every row, so
// an empty list of command lines is due to the outcome and not to an absent file.
TEST_P(FailureTable, EndsWithItsMessageAndGivesTheMachineBack) {
  const FailureCase& c = GetParam();
  modem_sim::Config config = modem_expecting_images();
  config.fault = c.fault;
  config.erase_time = c.erase_time;
  ScopedDirectory directory;
  directory.write("qmb.cfg", "AT&F\n");
  Bench bench(config);
  watched = &bench.pc();
  const MachineHooks before = hooks_of(bench.pc());
  EXPECT_EQ(run_qel(c.arguments, c.keys), c.exit_status);
  EXPECT_TRUE(ends_with(doubles::standard_output, c.last_text)) << doubles::standard_output;
  // The script runs after a successful download only.
  EXPECT_EQ(bench.report().command_lines.empty(), c.exit_status != 0);
  ASSERT_FALSE(hooks_at_message.empty());
  const MachineHooks at_report = hooks_at_message.back();
  // The vectors must already be restored when the final message is printed, however the run ended.
  // The mask is left out here because its expected value depends on the row.
  EXPECT_TRUE(at_report.uart == before.uart && at_report.timer == before.timer &&
              at_report.keyboard == before.keyboard);
  if (c.machine_taken) {
    // Once the port has been used, IRQ 3 must end up masked (bit 3, 1 << 3 = 8), whatever its
    // state was before. The other mask bits are not compared.
    EXPECT_EQ(at_report.mask & irq3_bit, irq3_bit);
  } else {
    EXPECT_TRUE(at_report == before);
  }
  watched = nullptr;
}

const modem_sim::Fault no_fault{};

// A byte of 0 selects the kind's default, so a literal zero byte cannot be requested through this
// helper. For example, fault(FaultKind::kStreamByte, 2, 26, 50000) keeps 26, while
// fault(FaultKind::kSilence, 1) takes the default.
modem_sim::Fault fault(FaultKind kind, int stage, uint8_t byte = 0, uint32_t count = 0) {
  return {kind, stage, byte ? byte : modem_sim::default_fault_byte(kind), count};
}

// The stage matters as much as the kind of fault: a wrong platform at stage 1 ends with 16, while
// at stage 2 the download still succeeds. Rows with no_fault get their outcome from the arguments,
// the keys or the erase time instead. The names become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Download, FailureTable,
    ::testing::Values(
        FailureCase{"rejected_option", {"/c=9", "/b=19200"}, no_fault, "  ERROR(09) Unsupported COM port\n", 9, false},
        FailureCase{"usage", {"/?"}, no_fault, "                  qel /c=3 /i=2 <cr>\n\n OK\n", 3, false},
        FailureCase{
            "no_at_the_prompt", {}, no_fault, "                  qel /c=3 /i=2 <cr>\n\n", 1, false, 1000000, "xN"},
        FailureCase{"yes_at_the_prompt", {}, no_fault, "  Modem reports successful download!\n", 0, true, 1000000, "y"},
        FailureCase{"silent_modem", {"/Q"}, fault(FaultKind::kSilence, 1), "  ERROR(15) Handshake failed\n", 15, true},
        FailureCase{"wrong_probe_answer",
                    {"/P"},
                    fault(FaultKind::kWrongProbeAnswer, 1),
                    "  ERROR(15) Handshake failed\n",
                    15,
                    true},
        FailureCase{"bad_platform",
                    {"/Q"},
                    fault(FaultKind::kWrongPlatform, 1),
                    "  ERROR(16) Modem platform not compatible with QEL\n",
                    16,
                    true},
        FailureCase{"bad_country",
                    {"/Q"},
                    fault(FaultKind::kWrongCountry, 1),
                    "  ERROR(18) Modem target country not compatible with QEL\n",
                    18,
                    true},
        FailureCase{"nonzero_identification",
                    {"/Q"},
                    fault(FaultKind::kNonzeroByte, 1),
                    "  ERROR(15) Handshake failed\n",
                    15,
                    true},
        FailureCase{"second_platform_still_accepted",
                    {"/Q"},
                    fault(FaultKind::kWrongPlatform, 2),
                    "  Modem reports successful download!\n",
                    0,
                    true},
        FailureCase{"erase_error_first",
                    {"/P"},
                    fault(FaultKind::kEraseReport, 1, 27),
                    "  ERROR(27) Modem reports block erase error\n",
                    27,
                    true},
        FailureCase{"erase_error_second",
                    {"/Q"},
                    fault(FaultKind::kEraseReport, 2, 29),
                    "  ERROR(29) Modem reports bad programming voltage\n",
                    29,
                    true},
        FailureCase{"erase_report_reads_as_success",
                    {"/Q"},
                    fault(FaultKind::kEraseReport, 2, 20),
                    "  ERROR(31) Unknown message encountered\n\n",
                    32,
                    true},
        FailureCase{"erase_never_reported", {"/Q"}, no_fault, "  ERROR(13) Modem not responding\n", 13, true, 70000000},
        FailureCase{"xoff_for_ever",
                    {"/P"},
                    fault(FaultKind::kXoffForever, 2, 0, 100000),
                    "  ERROR(13) Modem not responding\n",
                    13,
                    true},
        FailureCase{"no_loader_crc_report",
                    {"/Q"},
                    fault(FaultKind::kNoReport, 1),
                    "  ERROR(13) Modem not responding\n",
                    13,
                    true},
        FailureCase{"error_while_streaming",
                    {"/P"},
                    fault(FaultKind::kStreamByte, 2, 26, 50000),
                    "  ERROR(26) Modem reports inter-gap timeout\n",
                    26,
                    true},
        FailureCase{"other_byte_while_streaming",
                    {"/Q"},
                    fault(FaultKind::kStreamByte, 1, 'A', 100),
                    "  ERROR(31) Unknown message encountered\n\n",
                    32,
                    true},
        FailureCase{
            "bad_loader_crc", {"/Q"}, fault(FaultKind::kBadCrc, 1), "  ERROR(25) Modem reports bad CRC\n", 25, true},
        FailureCase{"bad_modem_code_crc",
                    {"/P"},
                    fault(FaultKind::kBadCrc, 2),
                    "  ERROR(25) Modem reports bad CRC\n",
                    25,
                    true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
