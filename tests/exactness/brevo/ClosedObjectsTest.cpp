// Every closed object comes out right side out: converted in memory, read back, and its enclosed
// volume positive in the written frame. The random star plates and jittered boxes include the thin,
// concave plates whose folds point the wrong way.

#include "fuzz/brevo/CheckedConversion.h"
#include "brevo/testing/LwobReader.h"
#include "tests/exactness/brevo/RandomObjects.h"

#include <gtest/gtest.h>

namespace {

TEST(ClosedObjects, EveryClosedRandomObjectReadsBackWithPositiveVolume) {
    int closed = 0;
    for (unsigned index = 0; index < 2000; ++index) {
        if (index % 4 != 1 && index % 4 != 2) {
            continue;  // the star plates and the boxes
        }
        SCOPED_TRACE(index);
        const ConversionRun run = RunConversion(RandomObjectFile(1, index));
        ASSERT_EQ(Misbehaviour(run), "");
        ASSERT_EQ(run.status, 0);
        LwobFile file;
        ASSERT_EQ(ReadLwob(run.written, file), "");
        ASSERT_TRUE(ClosedSurface(file));
        EXPECT_GT(EnclosedVolume(file), 0.0);
        ++closed;
    }
    EXPECT_EQ(closed, 1000);
}

}  // namespace
