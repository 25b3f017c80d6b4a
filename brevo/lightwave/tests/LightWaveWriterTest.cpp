/*
 * Builds small meshes by hand, sends them through PrepareObject and LightWaveWriter into a
 * temporary file, and compares the outcome, the console text and the file bytes with what is
 * expected. ReadObject fills the lists that the pipeline takes over, so an object goes through
 * Write once. Write performs the steps in the order the writer needs: create, prepare, write the
 * body only if preparation succeeded, then complete. The tests decode the bytes with ReadLwob
 * where structure matters and compare them raw where padding, the sign of zero or the empty form
 * matters.
 */
#include "brevo/lightwave/LightWaveWriter.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"
#include "brevo/testing/IffBuilder.h"
#include "brevo/testing/LwobReader.h"
#include "brevo/frame/PrepareObject.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A PolyFace as the reader leaves it; faces are given as edge triples in chain order.
std::unique_ptr<PolyFace> ReadObject(const char* name, const std::vector<Vector>& points,
                                     const std::vector<ObjectEdge>& edges,
                                     const std::vector<std::array<int, 3>>& faces) {
    auto object = std::make_unique<PolyFace>();
    SetObjectName(*object, name);
    EXPECT_TRUE(object->pointList.Allocate(static_cast<std::int32_t>(points.size())));
    for (std::size_t i = 0; i < points.size(); ++i) {
        object->pointList[static_cast<std::int32_t>(i)] = points[i];
    }
    EXPECT_TRUE(object->edgeList.Allocate(static_cast<std::int32_t>(edges.size())));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        object->edgeList[static_cast<std::int32_t>(i)] = edges[i];
    }
    EXPECT_TRUE(object->faceList.Allocate(static_cast<std::int32_t>(faces.size())));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // The three numbers index edgeList. Corners later come from both points of the first edge
        // and the second point of the second edge, so those two edges must be stored in walking
        // direction.
        object->faceList[static_cast<std::int32_t>(i)] = ObjectFace{faces[i][0], faces[i][1], faces[i][2]};
    }
    return object;
}

// Two triangles of the plane y = 0 sharing the edge 1-2.
std::unique_ptr<PolyFace> Pair() {
    // Face 1 uses edges 3, 4 and 1, stored as 1-3, 3-2 and 1-2, which gives the corners 1, 3, 2.
    // Its last edge is stored against the walk, which is harmless because only the first two edges
    // supply corners.
    return ReadObject("Pair", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}},
                      {{0, 1, 2}, {3, 4, 1}});
}

struct Written {
    WriteOutcome outcome;
    std::string output;
    std::string bytes;
};

// The object through the pipeline and, when that succeeds, the writer, as a conversion runs them.
Written Write(PolyFace& object, const char* prefix) {
    TemporaryFile file;
    ConsoleCapture console;
    LightWaveWriter writer(prefix);
    EXPECT_TRUE(writer.CreateOutput(file.Path()));
    if (PrepareObject(&object)) {
        writer.Write(&object);
    }
    // Runs after a failed preparation too, because the form still has to get its size and be
    // closed before the bytes are read below. It can also change the outcome, so Outcome is asked
    // afterwards.
    writer.Complete();
    return {writer.Outcome(), console.Output(), file.Read()};
}

// The explicit length keeps the zero bytes of the size field, at which a plain C string would end.
// The size 4 covers the form type alone.
const std::string emptyForm("FORM\0\0\0\x04LWOB", 12);

struct SurfaceCase {
    const char* prefix;
    std::string name;
    std::string srfs;  // expected chunk content
};

TEST(LightWaveWriter, NamesTheSurfaceAfterPrefixAndObjectPaddedToAnEvenSize) {
    const std::string longPrefix(300, 'P');
    // The chunk size is (length + 2) with the lowest bit cleared: 4 characters give 6, 5 also give
    // 6, and 8 give 10. The 300-character prefix is cut at 255, which leaves no room for the
    // object name and gives 256 with the zero.
    const SurfaceCase cases[] = {
        {nullptr, "Cube", std::string("Cube\0\0", 6)},
        {nullptr, "Cubes", std::string("Cubes\0", 6)},
        {"Wood", "Cube", std::string("WoodCube\0\0", 10)},
        {"", "Cube", std::string("Cube\0\0", 6)},
        {longPrefix.c_str(), "Cube", std::string(255, 'P') + std::string(1, '\0')},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.srfs.size());
        auto object = ReadObject(c.name.c_str(), {}, {}, {});
        const Written written = Write(*object, c.prefix);
        ASSERT_EQ(written.outcome, WriteOutcome::Written);
        LwobFile file;
        ASSERT_EQ(ReadLwob(written.bytes, file), "");
        EXPECT_EQ(file.chunkSizes[0], c.srfs.size());
        // The name starts at byte 20, after 12 bytes of FORM header and 8 bytes of SRFS id and
        // size.
        EXPECT_EQ(written.bytes.substr(20, c.srfs.size()), c.srfs);
        EXPECT_EQ(object->surface, 1);
    }
}

TEST(LightWaveWriter, AnEmptyObjectHasItsSurfaceAndEmptyPointAndPolygonChunks) {
    auto object = ReadObject("Default", {}, {}, {});
    const Written written = Write(*object, nullptr);
    // Seven letters and one zero already make an even 8, so no second zero follows. The other two
    // chunks are headers of size 0.
    const std::string expected = IffBuilder()
                                     .BeginForm("LWOB")
                                     .Begin("SRFS")
                                     .Text(std::string("Default", 8))
                                     .End()
                                     .Begin("PNTS")
                                     .End()
                                     .Begin("POLS")
                                     .End()
                                     .End()
                                     .Bytes();
    EXPECT_EQ(written.bytes, expected);
    // No "Aligning part" text appears, since without triangles there is no seed to start a walk
    // from.
    EXPECT_EQ(written.output,
              "Initializing object 'Default'\nObject is a closed volume\nAligning normals...\n"
              "Checking direction...\nMerging faces into quads...\nMerged 0 faces,0 were ambigous\n\n"
              "Writing surfaces of 'Default'\nWriting points of 'Default'\nWriting polygons of 'Default'\n");
}

// The object has no faces, so both points are unused; they are written because WritePoints walks
// the vertex list, not the triangles.
TEST(LightWaveWriter, WritesEveryPointMirroredInYUsedOrNot) {
    auto object = ReadObject("Dots", {{1.5f, 2, -3}, {0, -0.0f, 0}}, {}, {});
    const Written written = Write(*object, nullptr);
    LwobFile file;
    ASSERT_EQ(ReadLwob(written.bytes, file), "");
    ASSERT_EQ(file.points.size(), 2u);
    EXPECT_EQ(file.points[0], (std::array<float, 3>{1.5f, -2.0f, -3.0f}));
    // Byte 46 is the second point: 12 for the form, 8 + 6 for SRFS, 8 for the PNTS header and 12
    // for the first point. Raw bytes are compared because -0 and +0 are equal as floats.
    EXPECT_EQ(written.bytes.substr(46, 12), std::string(12, '\0'));  // -(-0) is +0
    EXPECT_TRUE(file.polygons.empty());
}

TEST(LightWaveWriter, AMergedPairIsOneFourCornerPolygon) {
    auto object = Pair();
    const Written written = Write(*object, nullptr);
    LwobFile file;
    ASSERT_EQ(ReadLwob(written.bytes, file), "");
    // Six 16-bit words: the corner count, four corners and the surface number.
    EXPECT_EQ(file.chunkSizes[2], 12u);
    ASSERT_EQ(file.polygons.size(), 1u);
    EXPECT_EQ(file.polygons[0].corners, (std::vector<std::uint16_t>{0, 1, 3, 2}));
    EXPECT_EQ(file.polygons[0].surface, 1);
}

TEST(LightWaveWriter, AnOutputThatCannotBeCreatedPrintsNothingAndKeepsTheReason) {
    ConsoleCapture console;
    errno = 0;
    LightWaveWriter writer(nullptr);
    EXPECT_FALSE(writer.CreateOutput("/nonexistent-directory/out.lwo"));
    // CreateOutput sets this outcome itself, so it holds without a call to Complete.
    EXPECT_EQ(writer.Outcome(), WriteOutcome::NotCreated);
    EXPECT_EQ(writer.CreateError(), ENOENT);
    EXPECT_EQ(console.Output(), "");
}

TEST(LightWaveWriter, AFailedStageLeavesTheEmptyForm) {
    // A degenerate triangle across the first side of triangle 0 stops the alignment.
    auto object =
        ReadObject("Bad", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1}, {1, 2}, {2, 0}, {1, 0}}, {{0, 1, 2}, {0, 3, 0}});
    // Face 1 chains edges 0, 3, 0 and so gets the corners 0, 1, 0. It has no third vertex beside
    // the side 0-1, and AlignNormals returns the message for side 0.
    const Written written = Write(*object, nullptr);
    EXPECT_EQ(written.outcome, WriteOutcome::Abandoned);
    EXPECT_EQ(written.bytes, emptyForm);
    // Edge 0 is attached once by face 0 and twice by face 1, three times in all, hence the
    // ambiguity line, which does not stop the pipeline.
    EXPECT_EQ(written.output,
              "Initializing object 'Bad'\nObject is ambigous (an edge connect more than 2 faces !)\n"
              "Aligning normals...\nAligning part 0\rPolyFace::AlignNormals / Interal Error 2\n");
}

// Only the grouping of triangles by part may fail unseen: the direction check then scans instead.
TEST(LightWaveWriter, EveryAllocationFailureLeavesTheEmptyFormAndOutOfMemory) {
    long allocations = 0;
    Written normal;
    {
        auto object = Pair();
        // Taken after the object is built, so that the count covers just the allocations made
        // inside Write.
        const long before = HeapAllocationCount();
        normal = Write(*object, nullptr);
        ASSERT_EQ(normal.outcome, WriteOutcome::Written);
        allocations = HeapAllocationCount() - before;
    }
    const std::string tail = "Out of memory\n";
    int unseen = 0;
    for (long k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(k);
        // Taken before the object exists and compared after the inner scope has destroyed it, so a
        // block leaked on the failure path shows up as a difference.
        const long live = HeapLiveBlocks();
        {
            auto object = Pair();
            HeapFailAt(k);
            const Written written = Write(*object, nullptr);
            HeapFailAt(0);
            if (written.outcome == WriteOutcome::Written) {
                ++unseen;
                EXPECT_EQ(written.bytes, normal.bytes);
                EXPECT_EQ(written.output, normal.output);
            } else {
                EXPECT_EQ(written.outcome, WriteOutcome::Abandoned);
                EXPECT_EQ(written.bytes, emptyForm);
                // Guards the unsigned subtraction below, which would wrap for a shorter output.
                // Only the tail is compared, because the text before it depends on the stage that
                // failed.
                ASSERT_GE(written.output.size(), tail.size());
                EXPECT_EQ(written.output.substr(written.output.size() - tail.size()), tail);
            }
        }
        EXPECT_EQ(HeapLiveBlocks(), live);
    }
    // These are the two arrays of PartGroups, ends and members. If either cannot be extended,
    // CheckDirections scans the triangle list per part and reaches the same result.
    EXPECT_EQ(unseen, 2);
}

}  // namespace
