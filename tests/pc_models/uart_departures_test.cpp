// Measures, with PROBE UART on COM2, what QEMU's and Bochs's UART and interrupt controller do where
// an emulation may simplify; the figures are printed for the table in ARCHITECTURE.md (the DOSBox
// tests measure DOSBox the same way). What every model must show is asserted: a byte sent in
// loopback comes back and the transmitter is empty again once it has gone.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/pc_models/pc_model_session.h"
#include "tests/support/probe_report.h"

namespace {

class UartDepartures : public testing::TestWithParam<PcModel> {};

TEST_P(UartDepartures, AreMeasuredOnCom2) {
  PcModelSession pc(GetParam());
  pc.disk().add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
  pc.disk().command("PROBE.EXE uart");
  ASSERT_TRUE(pc.run(60)) << pc.problem();
  ASSERT_EQ(pc.report().steps.size(), 1u);
  const std::string& out = pc.report().steps[0].output;
  std::printf("%s:\n%s", pc_model_name(GetParam()), out.c_str());
  for (const std::string& field : probe_uart_fields()) EXPECT_NE(state_line(out, field), "") << field << " in\n" << out;
  EXPECT_EQ(state_line(out, "LOOP_RBR"), "LOOP_RBR=5A");
  EXPECT_EQ(pc.report().steps[0].exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, UartDepartures, testing::Values(PcModel::qemu, PcModel::bochs),
                         [](const testing::TestParamInfo<PcModel>& info) { return pc_model_name(info.param); });

}  // namespace
