// The brevo program as a user runs it: banner, usage, exit status and the two console streams.

#include "brevo/testing/IffBuilder.h"
#include "tools/brevo_samples/SampleObjects.h"
#include "brevo/testing/TdddBuilder.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string banner =
    "brevo version 1.0\nImagine object to LightWave object converter\nVelmont Software, 3D Tools Team\n";

struct ProgramRun {
    int status;
    std::string output;
    std::string error;
};

// A word for the shell, whatever it holds (the build folder's path may hold spaces).
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

ProgramRun RunBrevo(const std::vector<std::string>& arguments) {
    TemporaryFile output;
    TemporaryFile error;
    std::string command = Quoted(BREVO_PROGRAM);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    command += " >" + Quoted(output.Path()) + " 2>" + Quoted(error.Path());
    const int result = std::system(command.c_str());
    return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, output.Read(), error.Read()};
}

TEST(Program, AWrongArgumentCountPrintsTheUsageAndExits2) {
    const std::vector<std::vector<std::string>> wrongCounts = {{}, {"in.iob"}, {"in.iob", "out.lwo", "Wood", "extra"}};
    for (const std::vector<std::string>& arguments : wrongCounts) {
        SCOPED_TRACE(arguments.size());
        const ProgramRun run = RunBrevo(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.error, banner + "Usage: imagine-objname-in lightwave-objname-out (surface-prefix)\n");
        EXPECT_EQ(run.output, "");
    }
}

TEST(Program, ConvertsTheBundledCubeAndExits0) {
    TemporaryFile out;
    const ProgramRun run = RunBrevo({BREVO_SAMPLES "/cube.iob", out.Path(), "Demo"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error, banner);
    EXPECT_EQ(run.output,
              "Initializing object 'Cube'\nObject is a closed volume\nAligning normals...\nAligning part 0\r"
              "Checking direction...\nMerging faces into quads...\nMerged 6 faces,0 were ambigous\n\n"
              "Writing surfaces of 'Cube'\nWriting points of 'Cube'\nWriting polygons of 'Cube'\n");
    EXPECT_EQ(out.Read().substr(20, 10), std::string("DemoCube\0\0", 10));
}

TEST(Program, FailuresExit1) {
    TemporaryFile notIff("plain text");
    TemporaryFile out;
    const ProgramRun badInput = RunBrevo({notIff.Path(), out.Path()});
    EXPECT_EQ(badInput.status, 1);
    EXPECT_EQ(badInput.error, banner + "Error: Bad file\n");

    const ProgramRun badOutput = RunBrevo({BREVO_SAMPLES "/cube.iob", "/nonexistent-directory/cube.lwo"});
    EXPECT_EQ(badOutput.status, 1);
    EXPECT_EQ(badOutput.error, banner + "Error: /nonexistent-directory/cube.lwo: No such file or directory\n");
}

// An object of `count` points and no faces: every point is still written, 12 bytes each.
std::string ManyPoints(int count) {
    std::vector<FilePoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({static_cast<double>(i), 1.0, 2.0});
    }
    TdddBuilder file;
    file.BeginTddd();
    file.Begin("OBJ ");
    file.Begin("DESC");
    file.Name("Many").Points(points);
    file.End();
    file.Begin("TOBJ").End();
    file.End();
    file.End();
    return file.Bytes();
}

bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// A tmpfs of two pages mounted on a fresh folder while it lives; Mounted() is false where this
// process may not mount.
class TinyFileSystem {
public:
    TinyFileSystem() : mounted(mount("tmpfs", scratch.path().c_str(), "tmpfs", 0, "size=8k") == 0) {}
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;
    ~TinyFileSystem() {
        if (mounted) {
            umount2(scratch.path().c_str(), MNT_DETACH);
        }
    }
    bool Mounted() const { return mounted; }
    std::string Folder() const { return scratch.path().string(); }

private:
    ScratchDirectory scratch;  // unmounted before it goes
    bool mounted;
};

TEST(Program, AWriteOnAFullDeviceIsAnErrorWithTheSystemsReason) {
    const ProgramRun run = RunBrevo({BREVO_SAMPLES "/cube.iob", "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, banner + "Error: /dev/full: No space left on device\n");
    EXPECT_TRUE(Exists("/dev/full"));  // not brevo's file: left where it was
}

TEST(Program, AFullFileSystemIsAnErrorAndTheCutFileIsRemoved) {
    TinyFileSystem full;
    if (!full.Mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    TemporaryFile input(ManyPoints(2000));  // 24 000 bytes of points, three times the room
    const std::string output = full.Folder() + "/many.lwo";
    const ProgramRun run = RunBrevo({input.Path(), output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, banner + "Error: " + output + ": No space left on device\n");
    EXPECT_FALSE(Exists(output));

    // The same object fits once the file system is large enough: the failure was the room.
    ASSERT_EQ(mount("tmpfs", full.Folder().c_str(), "tmpfs", MS_REMOUNT, "size=64k"), 0);
    const ProgramRun roomy = RunBrevo({input.Path(), output});
    EXPECT_EQ(roomy.status, 0);
    EXPECT_EQ(roomy.error, banner);
    EXPECT_TRUE(Exists(output));
}

}  // namespace
