// Every fixture cut after each of its bytes: the sample objects, and the representative objects and
// hostile files small enough to cut everywhere in a moment. Each prefix ends as any conversion may: an
// "Error: " line, or a conversion of what was read.

#include "fuzz/brevo/CheckedConversion.h"
#include "tests/robust/brevo/HostileFiles.h"
#include "tests/robust/brevo/RepresentativeObjects.h"
#include "tools/brevo_samples/SampleObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t largestCutEverywhere = 2048;

struct Fixture {
    std::string what;
    std::string bytes;
};

void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.what; }

// Each distinct fixture once (the sample cube is also a representative object).
std::vector<Fixture> Fixtures() {
    std::vector<Fixture> candidates;
    for (const SampleObject& sample : SampleObjects()) {
        candidates.push_back({sample.fileName, sample.bytes});
    }
    for (const RepresentativeObject& object : RepresentativeObjects()) {
        candidates.push_back({object.what, object.bytes});
    }
    for (const HostileFile& file : HostileFiles()) {
        candidates.push_back({file.what, file.bytes});
    }
    std::vector<Fixture> fixtures;
    for (const Fixture& candidate : candidates) {
        const bool seen = std::any_of(fixtures.begin(), fixtures.end(),
                                      [&](const Fixture& fixture) { return fixture.bytes == candidate.bytes; });
        if (!seen && !candidate.bytes.empty() && candidate.bytes.size() <= largestCutEverywhere) {
            fixtures.push_back(candidate);
        }
    }
    return fixtures;
}

class Truncation : public ::testing::TestWithParam<Fixture> {};

TEST_P(Truncation, EveryPrefixEndsCleanly) {
    const Fixture& fixture = GetParam();
    long converted = 0;
    for (std::size_t length = 0; length < fixture.bytes.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        const ConversionRun run = RunConversion(fixture.bytes.substr(0, length));
        ASSERT_EQ(Misbehaviour(run), "");
        // Shorter than a FORM header with its type, it is no TDDD file.
        if (length < 12) {
            EXPECT_EQ(run.error, "Error: Bad file\n");
        }
        converted += run.status == 0 ? 1 : 0;
    }
    std::printf("brevo truncation, %s: %zu prefixes, %ld converted, %ld ended with an error\n", fixture.what.c_str(),
                fixture.bytes.size(), converted, static_cast<long>(fixture.bytes.size()) - converted);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Truncation, ::testing::ValuesIn(Fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
