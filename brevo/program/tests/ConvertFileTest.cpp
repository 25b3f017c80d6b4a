// Whole conversions of small objects worked out by hand, compared byte for byte: what is printed
// and what is written. Then every way a conversion can fail.

#include "brevo/program/ConvertFile.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"
#include "brevo/testing/IffBuilder.h"
#include "brevo/testing/LwobReader.h"
#include "tools/brevo_samples/SampleObjects.h"
#include "brevo/testing/TdddBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corners = std::vector<std::uint32_t>;

// memcpy copies the bit pattern without breaking the aliasing rules. The points are thus compared
// bit for bit, where 0.0 and -0.0 differ.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The LWOB file of one surface: points as written, polygons as corner lists on surface 1.
std::string ExpectedLwob(const std::string& surface, const std::vector<std::array<float, 3>>& points,
                         const std::vector<Corners>& polygons) {
    IffBuilder b;
    // The name ends in a zero byte and is padded to an even length: Cube takes 4 + 1 + 1 = 6
    // bytes, Empty 5 + 1 = 6 without padding.
    std::string name = surface + std::string(1, '\0');
    if (name.size() % 2 != 0) {
        name += '\0';
    }
    b.BeginForm("LWOB").Begin("SRFS").Text(name).End().Begin("PNTS");
    for (const auto& p : points) {
        b.U4(Bits(p[0])).U4(Bits(p[1])).U4(Bits(p[2]));
    }
    b.End().Begin("POLS");
    for (const Corners& polygon : polygons) {
        b.U2(static_cast<std::uint32_t>(polygon.size()));
        for (std::uint32_t corner : polygon) {
            b.U2(corner);
        }
        b.U2(1);
    }
    return b.End().End().Bytes();
}

// The console text of a whole successful run in stage order. The parts argument holds one entry
// per aligned part, each ending in a carriage return and not a line feed, so the direction check's
// line follows on directly; a mesh without triangles passes an empty string.
std::string SuccessLines(const std::string& name, const char* closure, const std::string& parts,
                         const std::string& merged) {
    return "Initializing object '" + name + "'\n" + closure + "\nAligning normals...\n" + parts +
           "Checking direction...\nMerging faces into quads...\n" + merged + "\n\nWriting surfaces of '" + name +
           "'\nWriting points of '" + name + "'\nWriting polygons of '" + name + "'\n";
}

std::string OneObject(const std::string& name, const std::vector<FilePoint>& points, const std::vector<FileEdge>& edges,
                      const std::vector<FileFace>& faces) {
    TdddBuilder file;
    file.BeginTddd();
    file.Begin("OBJ ");
    file.Begin("DESC");
    file.Name(name);
    // Without points the DESC gets a name and nothing else, which is how the Empty case is made.
    if (!points.empty()) {
        file.Points(points).Edges(edges).Faces(faces);
    }
    file.End();
    file.Begin("TOBJ").End();
    file.End();
    file.End();
    return file.Bytes();
}

struct Conversion {
    int status;
    std::string output;
    std::string error;
    std::string written;
};

Conversion Convert(const std::string& input, const char* prefix = nullptr) {
    TemporaryFile in(input);
    TemporaryFile out;
    ConsoleCapture console;
    // The console must be captured before this call. The return then copies the console text and
    // the file's bytes while their owners still exist.
    const int status = ConvertFile(in.Path(), out.Path(), prefix);
    return {status, console.Output(), console.Error(), out.Read()};
}

struct GoldenCase {
    const char* what;
    std::string input;
    // Null leaves the object's name alone as the surface name; Wood with Cube gives WoodCube.
    const char* prefix;
    std::string output;
    std::string written;
};

const char* const closed = "Object is a closed volume";
const char* const open = "Object is an open surface";

// A file point (x, y, z) is written as (x, z, y).
std::vector<GoldenCase> GoldenCases() {
    // In the order of the file's points: number 2, (-1, 1, -1) in the file, stands here as (-1,
    // -1, 1).
    const std::vector<std::array<float, 3>> cubePoints = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1},
                                                          {-1, 1, -1},  {1, 1, -1},  {-1, 1, 1},  {1, 1, 1}};
    // Aligned from triangle 0 outwards, reversed by the direction check, merged across every
    // side's diagonal in the walk's order.
    const std::vector<Corners> cubeQuads = {{2, 0, 1, 3}, {5, 4, 6, 7}, {4, 5, 1, 0},
                                            {3, 7, 6, 2}, {2, 6, 4, 0}, {3, 1, 5, 7}};
    // In RowOfThree triangles 0 (0, 1, 2) and 1 (1, 3, 2) join across edge 1 into the quad 0, 1,
    // 3, 2. Triangle 2 touches triangle 1 alone, so it is left without a partner and written as a
    // triangle: one merge.
    return {
        {"Cube", CubeObject(), nullptr,
         SuccessLines("Cube", closed, "Aligning part 0\r", "Merged 6 faces,0 were ambigous"),
         ExpectedLwob("Cube", cubePoints, cubeQuads)},
        {"WoodCube", CubeObject(), "Wood",
         SuccessLines("Cube", closed, "Aligning part 0\r", "Merged 6 faces,0 were ambigous"),
         ExpectedLwob("WoodCube", cubePoints, cubeQuads)},
        {"PairSharingAnEdge",
         OneObject("Pair", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}},
                   {{0, 1, 2}, {3, 4, 1}}),
         nullptr, SuccessLines("Pair", open, "Aligning part 0\r", "Merged 1 faces,0 were ambigous"),
         ExpectedLwob("Pair", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {{0, 1, 3, 2}})},
        {"RowOfThree",
         OneObject("Row", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}},
                   {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}, {1, 4}, {4, 3}}, {{0, 1, 2}, {3, 4, 1}, {5, 6, 3}}),
         nullptr, SuccessLines("Row", open, "Aligning part 0\r", "Merged 1 faces,0 were ambigous"),
         ExpectedLwob("Row", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}}, {{0, 1, 3, 2}, {4, 3, 1}})},
        {"FanOfThree", FanObject(), nullptr,
         SuccessLines("Fan", open, "Aligning part 0\r", "Merged 1 faces,1 were ambigous"),
         ExpectedLwob("Fan", {{0, 0, 0}, {2, 0, 0}, {1, 0, 2}, {-1, 0, 2}, {-2, 0, 0}}, {{1, 2, 3, 0}, {4, 0, 3}})},
        {"SquareOfFour",
         OneObject("Square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}},
                   {{0, 1}, {1, 4}, {4, 0}, {1, 2}, {2, 4}, {2, 3}, {3, 4}, {3, 0}},
                   {{0, 1, 2}, {3, 4, 1}, {5, 6, 4}, {7, 2, 6}}),
         nullptr, SuccessLines("Square", open, "Aligning part 0\r", "Merged 0 faces,4 were ambigous"),
         ExpectedLwob("Square", {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {1, 0, 1}},
                      {{0, 1, 4}, {2, 4, 1}, {2, 3, 4}, {3, 0, 4}})},
        {"Empty", OneObject("Empty", {}, {}, {}), nullptr,
         SuccessLines("Empty", closed, "", "Merged 0 faces,0 were ambigous"), ExpectedLwob("Empty", {}, {})},
    };
}

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.what; }

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, PrintsAndWritesExactlyTheHandWorkedResult) {
    const GoldenCase& c = GetParam();
    const Conversion result = Convert(c.input, c.prefix);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.written, c.written);
    LwobFile file;
    // When the bytes match, these two checks test the hand-worked result as well: it must parse,
    // and neighbours must run their shared edge in opposite directions.
    EXPECT_EQ(ReadLwob(result.written, file), "");
    EXPECT_TRUE(SharedEdgesRunOpposite(file));
}

// gtest accepts only letters, digits and underscores in these names, so each case's name must keep
// to them and be unique.
INSTANTIATE_TEST_SUITE_P(Objects, Golden, ::testing::ValuesIn(GoldenCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.what); });

TEST(ConvertFile, ClosedSamplesComeOutClosedWithTheirNormalsOutwards) {
    for (const SampleObject& sample : SampleObjects()) {
        SCOPED_TRACE(sample.fileName);
        const Conversion result = Convert(sample.bytes);
        ASSERT_EQ(result.status, 0);
        LwobFile file;
        ASSERT_EQ(ReadLwob(result.written, file), "");
        EXPECT_TRUE(SharedEdgesRunOpposite(file));
        // The fan is the open sample; it encloses no volume, so for it the edge directions are the
        // whole check.
        if (std::string(sample.fileName) != "fan.iob") {
            EXPECT_TRUE(ClosedSurface(file));
            EXPECT_GT(EnclosedVolume(file), 0.0);
        }
    }
}

TEST(ConvertFile, TwoPartsAreAlignedAndTurnedEachOnItsOwn) {
    const Conversion result = Convert(TwoPartsObject());
    EXPECT_NE(result.output.find("Aligning normals...\nAligning part 0\rAligning part 1\rChecking direction...\n"),
              std::string::npos);
    LwobFile file;
    ASSERT_EQ(ReadLwob(result.written, file), "");
    // Each tetrahedron alone encloses a positive volume of 1/6.
    LwobFile first = file;
    // Keeps the first tetrahedron's polygons, which relies on the two parts having equally many
    // and being written one after the other. The points stay, so the corner numbers still hold.
    first.polygons.resize(file.polygons.size() / 2);
    EXPECT_NEAR(EnclosedVolume(first), 1.0 / 6.0, 1e-6);
    // If the second were inside out, its -1/6 would cancel the first and the sum would be 0.
    EXPECT_NEAR(EnclosedVolume(file), 2.0 / 6.0, 1e-6);
}

// A near-flat pair, the whole file worked out by brevo/mesh/tests/exactness/reference.py (Python,
// rounding to single with struct at every stored step): the tiny fold keeps the orientation and the
// normals' dot, just below 1, merges the pair.
TEST(Exactness, AWholeNearFlatPairIsWrittenAsTheIndependentCalculationGives) {
    // The coordinates are whole numbers of 1/65536. Dividing by a power of two is exact in double
    // here, so no rounding comes in before the file is made.
    const auto fixed = [](double x, double y, double z) { return FilePoint{x / 65536.0, y / 65536.0, z / 65536.0}; };
    const std::string input = OneObject("Pair",
                                        {fixed(-2247533, 1922187, -3808516), fixed(3846697, -940381, -543895),
                                         fixed(-3325899, 1789705, -654050), fixed(4925063, -807906, -3698361)},
                                        {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 0}}, {{0, 1, 2}, {3, 4, 0}});
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    const std::string expected(
        "\x46\x4f\x52\x4d\x00\x00\x00\x5e\x4c\x57\x4f\x42\x53\x52\x46\x53\x00\x00\x00\x06\x50\x61\x69\x72"
        "\x00\x00\x50\x4e\x54\x53\x00\x00\x00\x30\xc2\x09\x2d\xb4\xc2\x68\x74\x10\x41\xea\xa4\x58\x42\x6a"
        "\xc8\xa4\xc1\x04\xc9\x70\xc1\x65\x95\xd0\xc2\x4a\xff\x2c\xc1\x1f\xae\x20\x41\xda\x78\x48\x42\x96"
        "\x4d\x0e\xc2\x61\xba\xe4\xc1\x45\x3e\x20\x50\x4f\x4c\x53\x00\x00\x00\x0c\x00\x04\x00\x02\x00\x00"
        "\x00\x03\x00\x01\x00\x01",
        102);
    const Conversion result = Convert(input);
    EXPECT_EQ(result.output, SuccessLines("Pair", open, "Aligning part 0\r", "Merged 1 faces,0 were ambigous"));
    EXPECT_EQ(result.written, expected);
}

TEST(ConvertFile, TheBundledSamplesAreTheGeneratorsOutput) {
    for (const SampleObject& sample : SampleObjects()) {
        SCOPED_TRACE(sample.fileName);
        // Binary mode, so that no byte is translated. A file that cannot be opened reads as empty
        // and fails the comparison.
        std::ifstream bundled(std::string(BREVO_SAMPLES) + "/" + sample.fileName, std::ios::binary);
        std::stringstream bytes;
        bytes << bundled.rdbuf();
        EXPECT_EQ(bytes.str(), sample.bytes);
    }
}

TEST(ConvertFile, OnlyTheRootObjectsGeometryIsWritten) {
    TdddBuilder nested;
    nested.BeginTddd();
    nested.Begin("OBJ ");
    nested.Begin("DESC");
    nested.Name("Outer");
    nested.End();
    // The tetrahedron belongs to Inner, a child of Outer. Outer has no points of its own, so the
    // expected file has its name and empty point and polygon chunks.
    nested.TetrahedronDesc("Inner");
    nested.Begin("TOBJ").End();
    nested.Begin("TOBJ").End();
    nested.End();
    nested.End();
    const Conversion result = Convert(nested.Bytes());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.written, ExpectedLwob("Outer", {}, {}));
}

TEST(ConvertFile, AnUnreadableInputPrintsItsErrorAndCreatesNothing) {
    TemporaryFile out;
    // A name that the temporary file itself does not use, so that its existence afterwards would
    // show that ConvertFile made it.
    const std::string outPath = std::string(out.Path()) + ".never";
    // A well-formed IFF file of the wrong form type must be refused like plain text.
    const std::string lwob = ExpectedLwob("Cube", {}, {});
    for (const std::string& input : {std::string("not an IFF file"), lwob}) {
        TemporaryFile in(input);
        ConsoleCapture console;
        EXPECT_EQ(ConvertFile(in.Path(), outPath.c_str(), nullptr), 1);
        EXPECT_EQ(console.Error(), "Error: Bad file\n");
        EXPECT_EQ(console.Output(), "");
        EXPECT_FALSE(std::ifstream(outPath).good());
    }
}

TEST(ConvertFile, AnOutputThatCannotBeCreatedIsAnErrorWithTheSystemsReason) {
    TemporaryFile in(CubeObject());
    ConsoleCapture console;
    EXPECT_EQ(ConvertFile(in.Path(), "/nonexistent-directory/cube.lwo", nullptr), 1);
    EXPECT_EQ(console.Error(), "Error: /nonexistent-directory/cube.lwo: No such file or directory\n");
    EXPECT_EQ(console.Output(), "");
}

// A console line holds 255 characters with its line feed: "Error: " (7), the name, ": " (2),
// "No such file or directory" (25) and the line feed leave 220 for the name.
TEST(ConvertFile, AnErrorLineTooLongForTheConsoleShortensTheNameInTheMiddleAndKeepsTheReason) {
    TemporaryFile in(CubeObject());
    const std::string folder = "/nonexistent-directory/";
    // 220 just fits, 221 is the first to be cut, and 600 checks a name far over the limit. The
    // missing directory fails the path lookup before the overlong last part is looked at, so the
    // reason stays the same for all three.
    for (std::size_t nameLength : {220u, 221u, 600u}) {
        SCOPED_TRACE(nameLength);
        const std::string name = folder + std::string(nameLength - folder.size() - 4, 'a') + ".lwo";
        ConsoleCapture console;
        EXPECT_EQ(ConvertFile(in.Path(), name.c_str(), nullptr), 1);
        // Of the 220 places the dots take 3 and leave 217: the first 108 characters and the last
        // 109.
        const std::string shown =
            nameLength == 220 ? name : name.substr(0, 108) + "..." + name.substr(nameLength - 109);
        EXPECT_EQ(console.Error(), "Error: " + shown + ": No such file or directory\n");
        EXPECT_LE(console.Error().size(), 255u);
    }
}

TEST(ConvertFile, AnInternalErrorCompletesTheEmptyFormAndFails) {
    // Triangle 1 repeats point 0 and lies across the side 0-1 of triangle 0.
    const Conversion result = Convert(
        OneObject("Bad", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}, {1, 0}}, {{0, 1, 2}, {0, 3, 0}}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.written, std::string("FORM\0\0\0\x04LWOB", 12));
    // Edge 0 is named once by triangle 0 and twice by triangle 1, three uses in all, hence the
    // ambiguous closure. The run still goes on to the alignment, which then gives up.
    EXPECT_EQ(result.output,
              "Initializing object 'Bad'\nObject is ambigous (an edge connect more than 2 faces !)\n"
              "Aligning normals...\nAligning part 0\rPolyFace::AlignNormals / Interal Error 2\n");
}

TEST(ConvertFile, InputAndOutputMayBeTheSameFile) {
    TemporaryFile file(FanObject());
    ConsoleCapture console;
    // Works because ConvertFile finishes loading the input before it creates the output.
    EXPECT_EQ(ConvertFile(file.Path(), file.Path(), nullptr), 0);
    LwobFile written;
    EXPECT_EQ(ReadLwob(file.Read(), written), "");
}

// Each allocation of a conversion fails in turn: the reader's failures are "Error: " lines and
// create nothing; the mesh's are "Out of memory" and leave the empty form. Nothing leaks. Only the
// direction check's grouping of triangles by part may fail unseen, as it then scans instead.
TEST(ConvertFile, EveryAllocationFailureIsReportedAndFails) {
    const std::string input = CubeObject();
    long allocations = 0;
    Conversion normal;
    {
        // The undisturbed run gives the number of allocations to go through and the results to
        // compare with.
        const long before = HeapAllocationCount();
        normal = Convert(input);
        ASSERT_EQ(normal.status, 0);
        allocations = HeapAllocationCount() - before;
    }
    int unseen = 0;
    const std::string tail = "Out of memory\n";
    for (long k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(k);
        const long live = HeapLiveBlocks();
        TemporaryFile in(input);
        // This content tells an output that was never created from one that was created and left
        // empty.
        TemporaryFile out("untouched");
        ConsoleCapture console;
        // Armed just before the call and switched off right after it, so that the failure falls
        // inside the conversion and not in the checks.
        HeapFailAt(k);
        const int status = ConvertFile(in.Path(), out.Path(), nullptr);
        HeapFailAt(0);
        const std::string output = console.Output();
        // A failure without a report is accepted when the run's text and file are the same as
        // undisturbed.
        if (status == 0) {
            ++unseen;
            EXPECT_EQ(output, normal.output);
            EXPECT_EQ(out.Read(), normal.written);
        } else if (console.Error().empty()) {
            ASSERT_GE(output.size(), tail.size());
            EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
            EXPECT_EQ(out.Read(), std::string("FORM\0\0\0\x04LWOB", 12));
        } else {
            EXPECT_EQ(console.Error().rfind("Error: ", 0), 0u);
            // The reader failed, before ConvertFile came to the output.
            EXPECT_EQ(out.Read(), "untouched");
        }
        EXPECT_EQ(HeapLiveBlocks(), live);
    }
    // Exactly two allocations may fail unseen. A higher number means that another failure is now
    // hidden, a lower one that fewer are.
    EXPECT_EQ(unseen, 2);
}

}  // namespace
