// Which format a name chooses, how conversions to the scene formats fail, and the validator over
// every bundled, fuzz-found and a few hundred random objects.

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/program/ConvertFile.h"
#include "brevo/export/tests/ExternalReaders.h"
#include "brevo/support/Heap.h"
#include "tests/exactness/brevo/RandomObjects.h"
#include "brevo/export/tests/SceneFixtures.h"
#include "tests/support/command.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Triangle() { return OneObjectFile("Tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}); }

// A strip of 200 triangles: every format writes more than a kilobyte of it.
std::string Strip() {
    std::vector<FilePoint> points;
    Triangles triangles;
    for (std::uint32_t i = 0; i < 101; ++i) {
        points.push_back({static_cast<double>(i), 0, 0});
        points.push_back({static_cast<double>(i), 1, static_cast<double>(i % 3)});
    }
    for (std::uint32_t i = 0; i < 100; ++i) {
        triangles.push_back({2 * i, 2 * i + 2, 2 * i + 1});
        triangles.push_back({2 * i + 1, 2 * i + 2, 2 * i + 3});
    }
    return OneObjectFile("Strip", points, triangles);
}

struct Outcome {
    int status;
    std::string output;
    std::string error;
};

Outcome Convert(const fs::path& in, const fs::path& out) {
    ConsoleCapture console;
    const int status = ConvertFile(in.c_str(), out.c_str(), nullptr);
    return {status, console.Output(), console.Error()};
}

TEST(SceneConversion, TheExtensionChoosesTheFormatWhateverItsCase) {
    struct Case {
        const char* name;
        std::string start;  // the first bytes of the written file
    };
    const std::string form("FORM", 4);
    const Case cases[] = {
        {"a.glb", "glTF"},
        {"A.GLB", "glTF"},
        {"a.Gltf", "{\"asset\""},
        {"a.OBJ", "# brevo"},
        {"a.sTl", "brevo 1.0 binary STL"},
        {"a.lwo", form},
        {"a", form},
        {"a.glb.lwo", form},
        {"a.stl.bak", form},
        {"dir.glb/a", form},
        {".glb", form},
    };
    ScratchDirectory scratch;
    WriteFile(scratch.path() / "in.iob", Triangle());
    fs::create_directory(scratch.path() / "dir.glb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Convert(scratch.path() / "in.iob", scratch.path() / c.name);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(read_file(scratch.path() / c.name).substr(0, c.start.size()), c.start);
    }
}

TEST(SceneConversion, AnOutputThatCannotBeCreatedRunsNoStageAndNamesTheFile) {
    ScratchDirectory scratch;
    WriteFile(scratch.path() / "in.iob", Triangle());
    for (const char* name : {"/nonexistent-directory/a.glb", "/nonexistent-directory/a.gltf",
                             "/nonexistent-directory/a.obj", "/nonexistent-directory/a.stl"}) {
        SCOPED_TRACE(name);
        const Outcome run = Convert(scratch.path() / "in.iob", name);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, std::string("Error: ") + name + ": No such file or directory\n");
    }
    // The OBJ file can be created but not its MTL file: neither is left.
    fs::create_directory(scratch.path() / "a.mtl");
    const Outcome run = Convert(scratch.path() / "in.iob", scratch.path() / "a.obj");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error, "Error: " + (scratch.path() / "a.mtl").string() + ": Is a directory\n");
    EXPECT_FALSE(fs::exists(scratch.path() / "a.obj"));
}

// Writes beyond a kilobyte fail (a file size limit, its signal ignored): the program says which file
// and why, exits 1, and removes every file it created, the MTL file too.
TEST(SceneConversion, AWriteFailureRemovesWhatTheRunCreated) {
    ScratchDirectory scratch;
    WriteFile(scratch.path() / "in.iob", Strip());
    for (const char* name : {"a.glb", "a.gltf", "a.obj", "a.stl"}) {
        SCOPED_TRACE(name);
        const std::string out = (scratch.path() / name).string();
        const CommandResult result =
            run_command({"bash", "-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\" 2>&1 >/dev/null", BREVO_PROGRAM,
                         (scratch.path() / "in.iob").string(), out});
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.output.find("Error: " + out + ": File too large\n"), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(scratch.path() / "a.mtl"));
    }
}

TEST(SceneConversion, AFailedStageRemovesWhatTheRunCreated) {
    // A degenerate triangle (0, 1, 0) across the first side of triangle 0 stops the alignment.
    TdddBuilder file;
    file.BeginTddd().Begin("OBJ ").Begin("DESC");
    file.Name("Bad");
    file.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
        .Edges({{0, 1}, {1, 2}, {2, 0}, {1, 0}})
        .Faces({{0, 1, 2}, {0, 3, 0}});
    file.End().Begin("TOBJ").End();
    ScratchDirectory scratch;
    WriteFile(scratch.path() / "in.iob", file.End().End().Bytes());
    for (const char* name : {"a.glb", "a.obj", "a.stl"}) {
        SCOPED_TRACE(name);
        const Outcome run = Convert(scratch.path() / "in.iob", scratch.path() / name);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("PolyFace::AlignNormals / Interal Error 2\n"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(scratch.path() / name));
        EXPECT_FALSE(fs::exists(scratch.path() / "a.mtl"));
    }
}

// Each allocation of a conversion to every format fails in turn: the run either ends with "Out of
// memory" or the reader's "Not enough memory for ..." (a line, or an "Error:" line) and leaves no
// output behind, or it had room to spare and writes exactly what a run without the failure writes;
// nothing is left allocated either way.
TEST(SceneConversion, EveryAllocationFailureEndsCleanly) {
    // Two coloured objects, one nested, and a top-level one replaced: every kind of allocation.
    TdddBuilder file;
    file.BeginTddd().Begin("OBJ ");
    Desc(file, "First", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}}, {{1, 2, 3}, {4, 5, 6}});
    file.Begin("TOBJ").End();
    Desc(file, "Parent", {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 2, 3}},
         {{9, 9, 9}, {9, 9, 9}, {8, 8, 8}, {9, 9, 9}});
    Desc(file, "Child", {{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}, {{0, 1, 2}});
    file.Begin("TOBJ").End().Begin("TOBJ").End();
    ScratchDirectory scratch;
    WriteFile(scratch.path() / "in.iob", file.End().End().Bytes());
    for (const char* name : {"a.glb", "a.gltf", "a.obj", "a.stl"}) {
        SCOPED_TRACE(name);
        const fs::path out = scratch.path() / name;
        const long before = HeapAllocationCount();
        const Outcome normal = Convert(scratch.path() / "in.iob", out);
        const long allocations = HeapAllocationCount() - before;
        ASSERT_EQ(normal.status, 0) << normal.error;
        const std::string written = read_file(out);
        const std::string mtl = read_file(scratch.path() / "a.mtl");
        for (long k = 1; k <= allocations; ++k) {
            SCOPED_TRACE(k);
            fs::remove(out);
            fs::remove(scratch.path() / "a.mtl");
            const long live = HeapLiveBlocks();
            HeapFailAt(k);
            const Outcome run = Convert(scratch.path() / "in.iob", out);
            HeapFailAt(0);
            EXPECT_EQ(HeapLiveBlocks(), live);
            if (run.status == 0) {
                EXPECT_EQ(read_file(out), written);
                EXPECT_EQ(read_file(scratch.path() / "a.mtl"), mtl);
                continue;
            }
            EXPECT_EQ(run.status, 1);
            EXPECT_NE((run.output + run.error).find("memory"), std::string::npos) << run.output << run.error;
            EXPECT_FALSE(fs::exists(out));
            EXPECT_FALSE(fs::exists(scratch.path() / "a.mtl"));
        }
    }
}

// Converts every input to both glTF forms and has the validator look at every file written; an
// input brevo refuses writes nothing and ends with 1. Returns how many files were written.
std::size_t ConvertedGltfValidates(const std::vector<fs::path>& inputs, const fs::path& folder) {
    std::vector<std::string> written;
    for (const fs::path& input : inputs) {
        for (const char* extension : {".glb", ".gltf"}) {
            const fs::path out = folder / (input.stem().string() + extension);
            const Outcome run = Convert(input, out);
            if (fs::exists(out)) {
                written.push_back(out.string());
            } else {
                EXPECT_EQ(run.status, 1) << input;
            }
        }
    }
    const ValidatorReport report = ValidateGltf(written);
    EXPECT_TRUE(report.passed) << report.text;
    return written.size();
}

// Whatever brevo converts, the validator finds nothing: the samples, the fuzzer's findings and random
// objects, from near-flat surfaces to triangle soups with degenerate faces.
TEST(SceneConversion, EveryGltfFileOfTheFixturesAndRandomObjectsValidates) {
    ScratchDirectory scratch;
    std::vector<fs::path> inputs;
    for (const char* folder : {BREVO_SAMPLES, BREVO_FUZZ_REGRESSIONS}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".iob") {
                inputs.push_back(entry.path());
            }
        }
    }
    for (unsigned index = 0; index < 300; ++index) {
        inputs.push_back(scratch.path() / ("random-" + std::to_string(index) + ".iob"));
        WriteFile(inputs.back(), RandomObjectFile(7, index));
    }
    EXPECT_GE(ConvertedGltfValidates(inputs, scratch.path()), 600u);
}

// The writers' fuzzer checks structure on its own terms; the validator checks its kept corpus on
// glTF's, including what the fuzzer's checks leave out (the JSON form among it).
TEST(SceneConversion, EveryGltfFileOfTheWritersFuzzCorpusValidates) {
    ScratchDirectory scratch;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(BREVO_WRITERS_CORPUS)) {
        inputs.push_back(entry.path());
    }
    ASSERT_FALSE(inputs.empty());
    EXPECT_GT(ConvertedGltfValidates(inputs, scratch.path()), 0u);
}

}  // namespace
