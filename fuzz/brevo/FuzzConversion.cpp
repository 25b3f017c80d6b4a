// libFuzzer target over one whole conversion: the input is an Imagine object file, read, repaired
// and written as a LightWave object file, all in memory. Any run that breaks the rule of
// CheckedConversion.h is reported as a crash, besides what the sanitizers find.

#include "CheckedConversion.h"

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // As the program does at start: round to nearest, every exception masked.
    std::fesetenv(FE_DFL_ENV);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ConversionRun run = RunConversion(std::string(reinterpret_cast<const char*>(data), size));
    const std::string problem = Misbehaviour(run);
    if (!problem.empty()) {
        std::fprintf(stderr, "brevo conversion misbehaved: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
