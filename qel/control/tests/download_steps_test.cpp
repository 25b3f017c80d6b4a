// The waits of the download steps, in ticks.
#include <gtest/gtest.h>

#include "qel/control/boot_handshake.h"
#include "qel/control/download_steps.h"
#include "qel/control/status.h"
#include "tests/support/download_bench.h"
#include "qel/platform/doubles/platform_doubles.h"
#include "qel/serial/serial_port.h"

namespace {

using modem_sim::FaultKind;

TEST(DownloadSteps, ResetPauseLasts23Ticks) {
  Bench bench;
  serial_open();
  const pc::Micros start = bench.now();
  EXPECT_TRUE(wait_for_reset());
  const double ticks = in_ticks(bench.now() - start);
  EXPECT_GE(ticks, 22.0);
  EXPECT_LE(ticks, 23.0);
}

// The wait for the verdict starts once the last byte is queued, a few byte times before it arrives.
TEST(DownloadSteps, MissingCrcReportEndsAfter108Ticks) {
  modem_sim::Config config = modem_expecting_images();
  config.fault = {FaultKind::kNoReport, 1, 0, 0};
  Bench bench(config);
  doubles::reset();
  serial_open();
  ASSERT_TRUE(look_for_modem(2, 1));
  EXPECT_FALSE(transmit_loader());
  EXPECT_EQ(status, STATUS_NOT_RESPONDING);
  const double ticks = in_ticks(bench.now() - bench.modem().arrivals().back());
  EXPECT_GE(ticks, 106.9);
  EXPECT_LE(ticks, 108.0);
}

// An erase that takes longer than a minute is taken for a modem that stopped answering.
TEST(DownloadSteps, EraseReportWaitEndsAfter1092Ticks) {
  modem_sim::Config config = modem_expecting_images();
  config.erase_time = 70000000;
  Bench bench(config);
  doubles::reset();
  serial_open();
  EXPECT_FALSE(look_for_modem(2, 1));
  EXPECT_EQ(status, STATUS_NOT_RESPONDING);
  const double ticks = in_ticks(bench.now() - bench.modem().arrivals().back());
  EXPECT_GE(ticks, 1091.0);
  EXPECT_LE(ticks, 1092.2);
  EXPECT_NE(doubles::standard_output.find("  Erasing *FLASH* memory\n"), std::string::npos);
}

TEST(DownloadSteps, ErasureCompleteIsNotShown) {
  Bench bench;
  doubles::reset();
  serial_open();
  EXPECT_TRUE(look_for_modem(2, 1));
  EXPECT_EQ(status, STATUS_ERASED);
  EXPECT_EQ(doubles::standard_output, "  Looking for modem...\n  Erasing *FLASH* memory\n");
}

}  // namespace
