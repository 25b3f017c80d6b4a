// Whole downloads of qel's portable code on the emulated PC in virtual time, against the simulated
// modem with the fuzzer's download script between them (download_script.h). For every input the run
// must end within the bound that the program's waits add up to, with an exit status the program's
// table allows, with the machine given back, and without a byte sent while the modem held it off
// with XOFF beyond those already under way. The fuzz build embeds the small synthetic firmware, so
// a whole download costs about a millisecond.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz/qel/download_script.h"
#include "fuzz/qel/script_folder.h"
#include "fuzz/qel/scripted_modem_line.h"
#include "fuzz/qel/skipping_clock.h"
#include "qel/control/qel_main.h"
#include "qel/control/status.h"
#include "tests/support/download_bench.h"
#include "qel/hardware/uart8250_registers.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "qel/platform/linux/pc/uart8250.h"

namespace {

using qel_fuzz::DownloadScript;

const pc::Micros tick = 54925;  // 65536 / 1193182 s
// The waits a run may make with nothing more from the modem's side, in ticks, each counted once:
// the settling pause, the two handshake windows, the four erase reports (the program's own limit),
// a stall of each stream, the two verdicts, the reset pause, and the script's start and each of its
// lines (an offer held off, then the wait for a reply). Each wait may overrun by part of a tick.
const unsigned settle = 12, handshake = 180, erase_report = 1092, stall = 180, verdict = 108, reset = 23;
const unsigned script_start = 252, script_line = 180 + 18;
const char script_text[] = "AT&F\nAT&W\n";
const unsigned script_lines = 2;
const unsigned waits = 1 + 2 + 4 + 2 + 2 + 1 + 1 + script_lines;
const unsigned waited_ticks = settle + 2 * handshake + 4 * erase_report + 2 * stall + 2 * verdict + reset +
                              script_start + script_lines * script_line + waits;
// The PC's interrupt handler runs at the end of a wait pass at the latest.
const pc::Micros wait_pass_cost = 100;
const uint32_t modem_buffer = 32;
// A modem that pauses the PC by the script does not time out its own silence meanwhile.
const modem_sim::Micros patient_gap_limit = 60000000;
const uint8_t irq_bit = 1 << 3;

void fail(const char* what, const DownloadScript& script, const std::string& detail = "") {
  qel_fuzz::fail("qel download", what, qel_fuzz::described(script) + detail);
}

struct Conversation {
  qel_fuzz::ConversationSize size;
  pc::Micros quiet_limit;
};

// A clean run: the PC's wake sequence, probe and stage command and then the image, twice, and the
// script; the modem's nine answers of each stage. On top of the waits, the line time of the PC's
// bytes at the slowest rate it sends at.
Conversation conversation() {
  const uint32_t pc_bytes = static_cast<uint32_t>(2 * 14 + loader_bytes().size() + modem_code_bytes().size() + 10);
  const pc::Micros line_time = pc_bytes * pc::frame_time(19200);
  return {{pc_bytes, 2 * 9}, waited_ticks * tick + line_time};
}

const Conversation& sizes() {
  static const Conversation sizes = conversation();
  return sizes;
}

int run_qel(bool verbose) {
  std::string program = "qel", option = verbose ? "/P" : "/Q";
  char* argv[] = {&program[0], &option[0], nullptr};
  return qel_main(2, argv);
}

void check_exit(const DownloadScript& script, int exit_status, const qel_fuzz::ScriptedModemLine& line) {
  const std::string detail = "status " + std::to_string(status) + ", exit status " + std::to_string(exit_status) +
                             "\n" + doubles::standard_output;
  // The program's own outcomes, or a byte the modem's side sent taken as the status.
  const std::set<int16_t> own = {STATUS_NOT_RESPONDING, STATUS_HANDSHAKE_FAILED, STATUS_BAD_PLATFORM,
                                 STATUS_BAD_COUNTRY, STATUS_UNEXPECTED_REPORT};
  bool reported = false;
  for (uint8_t byte : line.heard()) reported = reported || byte == status;
  if (own.count(status) == 0 && !reported) fail("a final status that nothing gave", script, detail);
  // 0 for a download and the status otherwise, but never 0 for a failure.
  const bool exit_ok = status == STATUS_DOWNLOAD_OK
                           ? exit_status == 0
                           : exit_status != 0 && (exit_status == status || (status & 0xFF) == 0);
  if (!exit_ok) fail("an exit status that does not match the status", script, detail);
}

// The vectors and the mask as before, but the port's IRQ masked; the UART as the port was taken:
// interrupts on received data and an empty transmit register, 8N1, DTR, RTS and OUT2, at the chosen
// rate or at 9600 bit/s after a failed probe.
void check_given_back(const DownloadScript& script, pc::EmulatedPc& machine, const MachineHooks& before) {
  MachineHooks expected = before;
  expected.mask |= irq_bit;
  if (!(hooks_of(machine) == expected)) fail("the vectors or the interrupt mask were not given back", script);
  pc::Uart8250& uart = machine.uart();
  const bool rate_ok = uart.divisor() == 2 || uart.divisor() == 12;
  if (uart.interrupt_enable() != (IER_ERBFI | IER_ETBEI) || uart.line_control() != (LCR_WLS0 | LCR_WLS1) ||
      uart.modem_control() != (MCR_DTR | MCR_RTS | MCR_OUT2) || !rate_ok) {
    fail("the UART is not as the program leaves it", script,
         "divisor " + std::to_string(uart.divisor()) + ", LCR " + std::to_string(uart.line_control()));
  }
}

void check_download(const DownloadScript& script) {
  modem_sim::Config config = modem_expecting_images();
  if (script.patient) config.gap_limit = patient_gap_limit;
  // Small enough that the modem holds the PC off by itself during both of the small images.
  config.buffer_size = modem_buffer;
  qel_fuzz::ScriptedModemLine line(config, script, sizes().quiet_limit, wait_pass_cost);
  qel_fuzz::SkippingClock clock(line);
  pc::PcConfig pc_config;
  pc_config.wait_pass_cost = wait_pass_cost;
  pc::EmulatedPc machine(clock, line, pc_config);
  line.listen_with(machine.uart());
  pc::ActivePc active(machine);
  reset_program_state();
  doubles::reset();
  const MachineHooks before = hooks_of(machine);

  static const qel_fuzz::KeptFolder with_script(script_text), without_script(nullptr);
  int exit_status;
  {
    qel_fuzz::KeptFolder::Visit visit(script.with_script ? with_script : without_script);
    exit_status = run_qel(script.verbose);
  }
  if (machine.now() > line.last_arrival() + sizes().quiet_limit) fail("the run ended beyond its bound", script);
  check_exit(script, exit_status, line);
  check_given_back(script, machine, before);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sizes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_download(qel_fuzz::read_download_script(data, size, sizes().size));
  return 0;
}
