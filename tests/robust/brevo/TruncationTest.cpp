// Every fixture cut after each of its bytes: the sample objects, the representative objects and
// the hostile files small enough to cut everywhere. Each prefix ends as any conversion may: an
// "Error: " line, or a conversion of what was read.

#include "CheckedConversion.h"
#include "HostileFiles.h"
#include "RepresentativeObjects.h"
#include "SampleObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t largestCutEverywhere = 8192;

struct Fixture {
    std::string what;
    std::string bytes;
};

std::vector<Fixture> Fixtures() {
    std::vector<Fixture> fixtures;
    for (const SampleObject& sample : SampleObjects()) {
        fixtures.push_back({sample.fileName, sample.bytes});
    }
    for (const RepresentativeObject& object : RepresentativeObjects()) {
        fixtures.push_back({object.what, object.bytes});
    }
    for (const HostileFile& file : HostileFiles()) {
        if (file.bytes.size() <= largestCutEverywhere) {
            fixtures.push_back({file.what, file.bytes});
        }
    }
    return fixtures;
}

TEST(Truncation, EveryPrefixOfEveryFixtureEndsCleanly) {
    long prefixes = 0;
    long converted = 0;
    const std::vector<Fixture> fixtures = Fixtures();
    for (const Fixture& fixture : fixtures) {
        for (std::size_t length = 0; length < fixture.bytes.size(); ++length) {
            SCOPED_TRACE(fixture.what + " cut after " + std::to_string(length) + " bytes");
            const ConversionRun run = RunConversion(fixture.bytes.substr(0, length));
            ASSERT_EQ(Misbehaviour(run), "");
            // Shorter than a FORM header with its type, it is no TDDD file.
            if (length < 12) {
                EXPECT_EQ(run.error, "Error: Bad file\n");
            }
            ++prefixes;
            converted += run.status == 0 ? 1 : 0;
        }
    }
    std::printf("brevo truncation: %ld prefixes of %zu fixtures, %ld converted, %ld ended with an error\n", prefixes,
                fixtures.size(), converted, prefixes - converted);
    EXPECT_GT(converted, 0);
}

}  // namespace
