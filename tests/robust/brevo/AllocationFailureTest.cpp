// Each allocation of a conversion fails in turn, from the first to the last the conversion makes.
// Every run must end as a conversion may end (CheckedConversion.h) and, unless the failure was
// absorbed, with exit status 1 and an out-of-memory message.

#include "fuzz/brevo/CheckedConversion.h"
#include "tests/robust/brevo/RepresentativeObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

// Names the parameter in test output.
void PrintTo(const RepresentativeObject& object, std::ostream* os) { *os << object.what; }

namespace {

// What an out-of-memory failure leaves to be seen: the "Error: " line of the reader, or the line a
// mesh stage prints last.
std::string FailureMessage(const ConversionRun& run) {
    if (!run.error.empty()) {
        return run.error.substr(0, run.error.size() - 1);
    }
    return LastOutputLine(run);
}

class AllocationFailure : public ::testing::TestWithParam<RepresentativeObject> {};

TEST_P(AllocationFailure, EverySiteEndsWithItsMessageOrChangesNothing) {
    const RepresentativeObject& object = GetParam();
    const ConversionRun normal = RunConversion(object.bytes);
    ASSERT_EQ(Misbehaviour(normal), "");
    ASSERT_EQ(normal.status, 0);

    long reported = 0;
    long absorbed = 0;
    std::set<std::string> messages;
    for (long k = 1; k <= normal.allocations; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        const ConversionRun run = RunConversion(object.bytes, nullptr, k);
        EXPECT_EQ(Misbehaviour(run), "");
        if (run.status == 0) {
            ++absorbed;
            EXPECT_EQ(run.output, normal.output);
            EXPECT_EQ(run.written, normal.written);
        } else {
            ++reported;
            messages.insert(FailureMessage(run));
        }
    }
    std::printf(
        "brevo allocation failure, %s: %ld sites covered, %ld reported as out of memory, %ld absorbed "
        "with the output unchanged\n",
        object.what, normal.allocations, reported, absorbed);

    EXPECT_EQ(messages, (std::set<std::string>{"Error: Out of memory", "Error: Not enough memory for points",
                                               "Error: Not enough memory for edges",
                                               "Error: Not enough memory for faces", "Out of memory"}));
    // Only the direction check's grouping of triangles by part (two blocks) may fail unseen: it then
    // scans the triangles once per part instead.
    EXPECT_LE(absorbed, 2);
}

INSTANTIATE_TEST_SUITE_P(Objects, AllocationFailure, ::testing::ValuesIn(RepresentativeObjects()),
                         [](const ::testing::TestParamInfo<RepresentativeObject>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
