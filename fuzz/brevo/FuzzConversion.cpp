// libFuzzer target over one whole conversion: the input is an Imagine object file, read, repaired
// and written as a LightWave object file, all in memory. The conversion runs twice: as it comes,
// and with one of its allocations failing, chosen from the input's bytes so a finding replays.
// Any run that breaks the rule of CheckedConversion.h is reported as a crash, besides what the
// sanitizers find; so is a failed allocation that changes a successful output.

#include "fuzz/brevo/CheckedConversion.h"
#include "brevo/support/FloatingPoint.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Require(bool holds, const char* run, const std::string& problem) {
    if (!holds) {
        std::fprintf(stderr, "brevo conversion misbehaved%s: %s\n", run, problem.c_str());
        std::abort();
    }
}

// FNV-1a: spreads the failing allocation over the whole conversion as the input varies.
std::uint64_t Hash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // As the program does at start.
    UseDefaultFloatingPoint();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const ConversionRun run = RunConversion(input);
    std::string problem = Misbehaviour(run);
    Require(problem.empty(), "", problem);
    if (run.allocations == 0) {
        return 0;
    }
    const long failing = 1 + static_cast<long>(Hash(input) % static_cast<std::uint64_t>(run.allocations));
    const ConversionRun starved = RunConversion(input, nullptr, failing);
    problem = Misbehaviour(starved);
    Require(problem.empty(), " with an allocation failing", problem);
    Require(starved.status != 0 || (run.status == 0 && starved.written == run.written), " with an allocation failing",
            "the allocation failed unseen but the outcome changed");
    return 0;
}
