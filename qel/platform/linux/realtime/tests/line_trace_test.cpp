#include "qel/platform/linux/realtime/line_trace.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace realtime {
namespace {

TEST(LineTrace, ATraceThatCannotBeWrittenIsSaidOnceAndGivenUp) {
  testing::internal::CaptureStderr();
  {
    LineTrace trace;
    std::string error;
    ASSERT_TRUE(trace.open("/dev/full", "/dev/ttyUSB0", error)) << error;
    for (int i = 0; i < 10000; ++i) trace.sent(i, 0x51, 115200);
    trace.flush();
    trace.event(20000, "closed");
    trace.flush();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "qel: cannot write the trace /dev/full: No space left on device; the trace stops here\n");
}

TEST(LineTrace, WritesOneTimestampedLinePerByteAndEvent) {
  const ScratchDirectory scratch;
  const std::string path = (scratch.path() / "trace.txt").string();
  {
    LineTrace trace;
    std::string error;
    ASSERT_TRUE(trace.open(path, "/dev/ttyUSB0", error)) << error;
    trace.sent(1500, 0x51, 19200);
    trace.event(2000000, "bit rate 9600");
    trace.received(12345678, 0x0A, 9600);
  }
  EXPECT_EQ(read_file(path),
            "# qel line trace of /dev/ttyUSB0: seconds, tx/rx (from the PC), byte, bit rate\n"
            "    0.001500 tx 51 19200\n"
            "    2.000000 -- bit rate 9600\n"
            "   12.345678 rx 0A 9600\n");
}

TEST(LineTrace, UnwritableFileIsReportedAndTracesNothing) {
  LineTrace trace;
  std::string error;
  EXPECT_FALSE(trace.open("/nonexistent-dir/trace.txt", "x", error));
  EXPECT_NE(error.find("/nonexistent-dir/trace.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  trace.sent(0, 1, 9600);  // harmless
}

}  // namespace
}  // namespace realtime
