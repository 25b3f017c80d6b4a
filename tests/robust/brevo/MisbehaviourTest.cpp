// The rule that judges every run of the fuzzer and of the robustness tests must itself reject
// each way a conversion can go wrong, and accept the three ways it may end.

#include "fuzz/brevo/CheckedConversion.h"

#include "brevo/testing/IffBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The smallest output the accepted rows can use: one surface name, with point and polygon chunks
// that are present but empty.
std::string WellFormed() {
    IffBuilder b;
    // The explicit length of 6 keeps both zeros, which a string made from the bare literal would
    // lose: one ends the name, the other makes its five bytes even.
    b.BeginForm("LWOB").Begin("SRFS").Text(std::string("Cube\0\0", 6)).End();
    b.Begin("PNTS").End().Begin("POLS").End();
    return b.End().Bytes();
}

struct Case {
    const char* what;
    ConversionRun run;
    bool allowed;
};

TEST(Misbehaviour, AcceptsTheThreeEndingsAndNothingElse) {
    const std::string written = WellFormed();
    const std::string stageOutput = "Aligning normals...\nAligning part 0\rPolyFace::AlignNormals / Interal Error 3\n";
    // The braces fill run by position, ending in two counts; "leak" differs from "converted" only
    // in the last one, 1 instead of 0.
    const Case cases[] = {
        {"converted", {0, "lines\n", "", true, written, 9, 0}, true},
        {"reader error", {1, "", "Error: Bad file\n", false, "", 3, 0}, true},
        {"stage failure", {1, stageOutput, "", true, EmptyLightWaveForm, 9, 0}, true},
        {"leak", {0, "lines\n", "", true, written, 9, 1}, false},
        {"malformed output", {0, "", "", true, written.substr(0, written.size() - 2), 9, 0}, false},
        {"success not created", {0, "", "", false, "", 9, 0}, false},
        {"success with an error line", {0, "", "Error: x\n", true, written, 9, 0}, false},
        {"error that created the output", {1, "", "Error: Bad file\n", true, "", 3, 0}, false},
        {"two error lines", {1, "", "Error: a\nError: b\n", false, "", 3, 0}, false},
        {"failure without a message", {1, "Merging faces into quads...\n", "", true, EmptyLightWaveForm, 9, 0}, false},
        {"stage failure with a body", {1, "Out of memory\n", "", true, written, 9, 0}, false},
        {"other status", {2, "", "", false, "", 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Misbehaviour returns an empty string for an allowed ending and otherwise the reason, so
        // a rejected row passes whatever its wording, and a wrongly rejected one prints it.
        EXPECT_EQ(Misbehaviour(c.run).empty(), c.allowed) << Misbehaviour(c.run);
    }
}

}  // namespace
