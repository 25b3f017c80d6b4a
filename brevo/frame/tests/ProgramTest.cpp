// The brevo program as a user runs it: banner, usage, exit status and the two console streams.

#include "IffBuilder.h"
#include "SampleObjects.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

// Each run below must start its standard error with this text, failed ones included.
const std::string banner =
    "brevo version 1.0\nImagine object to LightWave object converter\nVelmont Software, 3D Tools Team\n";

struct ProgramRun {
    int status;
    std::string output;
    std::string error;
};

// Runs the program through the shell, each stream going to its own temporary file. The arguments
// are not quoted, so a path with a space in it would be split.
ProgramRun RunBrevo(const std::string& arguments) {
    TemporaryFile output;
    TemporaryFile error;
    const std::string command = std::string(BREVO_PROGRAM) + " " + arguments + " >" + output.Path() + " 2>" + error.Path();
    const int result = std::system(command.c_str());
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code; -1 marks a
    // run that did not exit normally.
    return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, output.Read(), error.Read()};
}

TEST(Program, AWrongArgumentCountPrintsTheUsageAndExits2) {
    // None, one and four arguments; the tests below run with two and three.
    for (const char* arguments : {"", "in.iob", "in.iob out.lwo Wood extra"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = RunBrevo(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.error, banner + "Usage: imagine-objname-in lightwave-objname-out (surface-prefix)\n");
        EXPECT_EQ(run.output, "");
    }
}

TEST(Program, ConvertsTheBundledCubeAndExits0) {
    TemporaryFile out;
    const ProgramRun run = RunBrevo(std::string(BREVO_SAMPLES) + "/cube.iob " + out.Path() + " Demo");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error, banner);
    EXPECT_EQ(run.output,
              "Initializing object 'Cube'\nObject is a closed volume\nAligning normals...\nAligning part 0\r"
              "Checking direction...\nMerging faces into quads...\nMerged 6 faces,0 were ambigous\n\n"
              "Writing surfaces of 'Cube'\nWriting points of 'Cube'\nWriting polygons of 'Cube'\n");
    // Offset 20 skips the form's 12 bytes and the first chunk's 8-byte header. "DemoCube" has 8
    // characters, its terminator makes 9, and a second zero brings the string to an even 10.
    EXPECT_EQ(out.Read().substr(20, 10), std::string("DemoCube\0\0", 10));
}

TEST(Program, FailuresExit1) {
    TemporaryFile notIff("plain text");
    TemporaryFile out;
    const ProgramRun badInput = RunBrevo(std::string(notIff.Path()) + " " + out.Path());
    EXPECT_EQ(badInput.status, 1);
    EXPECT_EQ(badInput.error, banner + "Error: Bad file\n");

    // The input loads here, so the failure comes from creating the output.
    const ProgramRun badOutput = RunBrevo(std::string(BREVO_SAMPLES) + "/cube.iob /nonexistent-directory/cube.lwo");
    EXPECT_EQ(badOutput.status, 1);
    EXPECT_EQ(badOutput.error, banner + "Error: /nonexistent-directory/cube.lwo: No such file or directory\n");
}

}  // namespace
