// The table of hostile files: each ends as any conversion may, and with its own outcome.

#include "fuzz/brevo/CheckedConversion.h"
#include "tests/robust/brevo/HostileFiles.h"
#include "brevo/testing/LwobReader.h"

#include <gtest/gtest.h>

#include <string>

// Names the parameter in test output.
void PrintTo(const HostileFile& file, std::ostream* os) { *os << file.what; }

namespace {

// The fixture holds no state: each row of HostileFiles() becomes a test of its own, so a failing
// row leaves the others running.
class Hostile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(Hostile, EndsCleanlyWithItsOutcome) {
    const HostileFile& file = GetParam();
    const ConversionRun run = RunConversion(file.bytes);
    EXPECT_EQ(Misbehaviour(run), "");
    EXPECT_EQ(run.status, file.status);
    // Compared whole, newline included, so a row that converts also demands that nothing was
    // reported.
    EXPECT_EQ(run.error, file.error);
    // Rows that fail leave surface, points and polygons at empty and 0, which are never compared.
    if (file.status == 0) {
        LwobFile written;
        ASSERT_EQ(ReadLwob(run.written, written), "");
        // Must be an ASSERT: with no surface, the index below would read out of range.
        ASSERT_EQ(written.surfaces.size(), 1u);
        EXPECT_EQ(written.surfaces[0], file.surface);
        EXPECT_EQ(static_cast<long>(written.points.size()), file.points);
        EXPECT_EQ(static_cast<long>(written.polygons.size()), file.polygons);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Hostile, ::testing::ValuesIn(HostileFiles()),
                         [](const ::testing::TestParamInfo<HostileFile>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
