// Whole qel runs in virtual time against the simulated modem, each with one fault on the line drawn
// at random: noise in either direction, stray report bytes, XOFF pauses short and long, a modem that
// stops at some byte. Each run must end as the rules say for what happened, a success with both
// images intact on the modem's flash, and in every case with the machine given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "qel/hardware/bios_vectors.h"
#include "qel/control/qel_main.h"
#include "qel/control/status.h"
#include "tests/support/download_bench.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "tests/robust/qel/fault_draw.h"
#include "tests/robust/qel/faulty_line.h"

namespace {

using robust::LineFault;
using robust::LineFaultKind;

const char script[] = "AT&F\nAT&W\n";
const uint32_t script_bytes = 10;  // both lines with a carriage return for the line end
const uint32_t echo_bytes = 22;    // each line echoed, then "\r\nOK\r\n"
const uint64_t default_seed = 1;
const uint64_t default_runs = 120;
// Far beyond the longest run the rules allow: a minute and a half for a download, a minute of erase
// wait, half a minute of pause.
const pc::Micros hang_limit = 15ull * 60 * 1000000;
// A modem that pauses the PC itself does not time the silence out meanwhile.
const modem_sim::Micros pausing_modem_gap_limit = 60000000;

uint64_t from_environment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

bool images_intact(const modem_sim::Report& report) {
  return report.stages.size() == 2 && report.stages[0].final_report == STATUS_DOWNLOAD_OK &&
         report.stages[1].final_report == STATUS_DOWNLOAD_OK &&
         data_of(report.stages[0].flash) == data_of(loader_bytes()) &&
         data_of(report.stages[1].flash) == data_of(modem_code_bytes());
}

int run_qel(const char* option) {
  std::string program = "qel";
  std::string argument = option;
  char* argv[] = {program.data(), argument.data(), nullptr};
  return qel_main(2, argv);
}

TEST(FaultMatrix, EveryRunEndsAsTheRulesSayAndGivesTheMachineBack) {
  const uint64_t seed = from_environment("QEL_FAULT_SEED", default_seed);
  const uint64_t runs = from_environment("QEL_FAULT_RUNS", default_runs);
  // To repeat one run of a seed: its number here, and 1 run.
  const uint64_t first = from_environment("QEL_FAULT_FIRST", 0);
  const robust::Conversation conversation{
      {static_cast<uint32_t>(loader_bytes().size()), static_cast<uint32_t>(modem_code_bytes().size())},
      script_bytes,
      echo_bytes};
  ScopedDirectory directory;
  directory.write("qmb.cfg", script);

  std::map<int16_t, unsigned> runs_per_status;
  std::map<std::string, unsigned> runs_per_kind;
  unsigned successes = 0;
  unsigned runs_done = 0;
  for (uint64_t run = first; run < first + runs; ++run) {
    std::mt19937_64 random(seed * 1000003u + run);
    const LineFault fault = robust::draw_fault(random, conversation);
    const std::string name =
        "run " + std::to_string(run) + " of seed " + std::to_string(seed) + ", " + robust::describe(fault);
    SCOPED_TRACE(name);

    modem_sim::Config config = modem_expecting_images();
    if (fault.kind == LineFaultKind::kXoffPause) config.gap_limit = pausing_modem_gap_limit;
    pc::VirtualClock clock;
    robust::FaultyLine line(config, fault, hang_limit, name);
    pc::EmulatedPc machine(clock, line);
    pc::ActivePc active(machine);
    reset_program_state();
    doubles::reset();
    const MachineHooks before = hooks_of(machine);

    // Quiet and verbose runs alternate, so the progress bar is drawn under faults too.
    const int exit_status = run_qel(run % 2 == 0 ? "/Q" : "/P");

    const int16_t expected = robust::expected_status(fault, line.strike(), line.report(), conversation.images);
    EXPECT_TRUE(line.strike().happened || fault.kind == LineFaultKind::kModemStops) << "the fault never struck";
    EXPECT_EQ(status, expected);
    EXPECT_EQ(exit_status, robust::exit_status_for(expected));
    EXPECT_TRUE(hooks_of(machine) == before) << "vectors or interrupt mask not given back";
    if (expected == STATUS_DOWNLOAD_OK) {
      EXPECT_TRUE(images_intact(line.report())) << "the flash does not hold both images";
      EXPECT_TRUE(line.report().violations.empty()) << line.report().violations.front();
      ++successes;
    }
    ++runs_done;
    ++runs_per_status[status];
    ++runs_per_kind[robust::name_of(fault.kind)];
    if (::testing::Test::HasFailure()) break;
  }

  char text[160];
  std::snprintf(text, sizeof text,
                "qel fault matrix, seed %llu: %u runs, %u successful downloads with both images intact\n",
                static_cast<unsigned long long>(seed), runs_done, successes);
  std::string figures = text;
  for (const auto& [kind, count] : runs_per_kind) {
    std::snprintf(text, sizeof text, "  fault %-20s %4u runs\n", kind.c_str(), count);
    figures += text;
  }
  for (const auto& [code, count] : runs_per_status) {
    std::snprintf(text, sizeof text, "  final status %3d (exit %3d) %4u runs\n", code, robust::exit_status_for(code),
                  count);
    figures += text;
  }
  std::fputs(figures.c_str(), stdout);
  // For scripts/fuzz-qel to show beside the fuzzers' figures.
  std::ofstream(QEL_FAULT_MATRIX_FIGURES) << figures;
}

}  // namespace
