// The tests' small DOS (dos/kernel.asm says what it serves) on both machine models: it loads an MZ
// executable with relocations, passes the command tail and the exit status, leaves the BIOS's own
// handlers in place, and stops with the function's name where a program asks for one it does not
// serve.
#include <gtest/gtest.h>

#include "tests/pc_models/pc_model_session.h"
#include "tests/support/probe_report.h"

namespace {

const int model_timeout_seconds = 60;

class SmallDos : public testing::TestWithParam<PcModel> {};

TEST_P(SmallDos, LoadsRelocatedExecutablesWithTheirCommandTailAndExitStatus) {
  PcModelSession pc(GetParam());
  pc.disk().add_file_from("RELOC.EXE", RELOC_EXE);
  pc.disk().add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
  pc.disk().command("PROBE.EXE state");
  pc.disk().command("RELOC.EXE hello");
  pc.disk().command("PROBE.EXE args /c=1  /B=115200\tlast");
  pc.disk().command("probe.exe");
  ASSERT_TRUE(pc.run(model_timeout_seconds)) << pc.problem();
  const auto& steps = pc.report().steps;
  ASSERT_EQ(steps.size(), 4u);

  // Nothing has been hooked before the first program: the BIOS's handlers, in its ROM segment.
  for (const char* vector : {"INT09", "INT1C"}) {
    EXPECT_EQ(state_line(steps[0].output, vector).substr(0, 11), std::string(vector) + "=F000:") << steps[0].output;
  }
  EXPECT_EQ(steps[0].exit_status, 0);
  EXPECT_EQ(steps[1].output, "relocated data\r\n");
  EXPECT_EQ(steps[1].exit_status, 6);  // " hello"
  EXPECT_EQ(steps[2].output, "[/c=1]\r\n[/B=115200]\r\n[last]\r\n");
  EXPECT_EQ(steps[2].exit_status, 3);
  EXPECT_EQ(steps[3].exit_status, 255);  // no subcommand
}

TEST_P(SmallDos, AFunctionItDoesNotServeStopsTheRunAndIsNamed) {
  PcModelSession pc(GetParam());
  pc.disk().add_file_from("RELOC.EXE", RELOC_EXE);
  pc.disk().command("RELOC.EXE /u");
  pc.disk().command("RELOC.EXE never");
  EXPECT_FALSE(pc.run(model_timeout_seconds));
  EXPECT_EQ(pc.report().fault.substr(0, 22), "unserved int 21h AX=30") << pc.problem();
  ASSERT_EQ(pc.report().steps.size(), 1u);
  EXPECT_EQ(pc.report().steps[0].output, "relocated data\r\n");
}

INSTANTIATE_TEST_SUITE_P(Models, SmallDos, testing::Values(PcModel::qemu, PcModel::bochs),
                         [](const testing::TestParamInfo<PcModel>& info) { return pc_model_name(info.param); });

}  // namespace
