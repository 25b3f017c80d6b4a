// Every input the fuzzer found misbehaving, kept in fuzz/brevo/regressions: each now ends as any
// conversion may.

#include "fuzz/brevo/CheckedConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(FuzzFindings, EveryFindingEndsCleanly) {
    long findings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BREVO_FUZZ_REGRESSIONS)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        EXPECT_EQ(Misbehaviour(RunConversion(bytes.str())), "");
        ++findings;
    }
    EXPECT_GT(findings, 0);
}

}  // namespace
