/*
 * Checks the benchmark's generated shapes against what their names promise. One test writes each
 * case to a temporary file, loads it back into a PolyFace, then compares face count, closure and
 * number of parts with a table by kind. The other pins the point and edge counts of the last case
 * listed for each kind.
 */
#include "bench/brevo/ImagineObject.h"
#include "bench/brevo/Shapes.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/testing/IffBuilder.h"
#include "brevo/imagine/ImagineLoader.h"
#include "brevo/mesh/PolyFace.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

Object* NewMesh() { return new PolyFace; }

struct Expected {
    ClosureKind closure;
    bool onePart;  // else one part per piece
    // Read only when onePart is false, so the zeros in the table never become a divisor.
    int facesPerPiece;
};

const std::map<std::string, Expected> expectedOf = {
    {"sphere", {ClosureKind::ClosedVolume, true, 0}},      {"triangles", {ClosureKind::OpenSurface, false, 1}},
    {"tetrahedra", {ClosureKind::ClosedVolume, false, 4}}, {"strip", {ClosureKind::OpenSurface, true, 0}},
    {"grid", {ClosureKind::OpenSurface, true, 0}},
};

// Every case, read back through the loader: the face count it is named by, within the format's
// limits, and the closure and parts its kind stands for.
TEST(BenchmarkShapes, EveryCaseIsTheObjectItIsNamedFor) {
    for (const ShapeCase& shapeCase : BenchmarkCases()) {
        SCOPED_TRACE(shapeCase.kind + " " + std::to_string(shapeCase.faces));
        const ImagineLists lists = ImagineListsOf(shapeCase.make());
        EXPECT_EQ(lists.faces.size(), static_cast<std::size_t>(shapeCase.faces));
        EXPECT_LE(lists.points.size(), 65535u);
        EXPECT_LE(lists.edges.size(), 65535u);

        TemporaryFile file(TdddFile(lists, shapeCase.kind));
        ImagineLoader loader;
        loader.factory = NewMesh;
        // The cast holds because the factory set above makes a PolyFace; the pointer takes
        // ownership of it.
        std::unique_ptr<PolyFace> mesh(static_cast<PolyFace*>(loader.Load(file.Path())));
        ASSERT_NE(mesh, nullptr) << loader.error;
        mesh->BuildTopology();
        ASSERT_EQ(mesh->triangles.count, shapeCase.faces);

        const Expected& expected = expectedOf.at(shapeCase.kind);
        EXPECT_EQ(mesh->ClassifyClosure(), expected.closure);
        ConsoleCapture console;
        ASSERT_EQ(mesh->AlignNormals(), nullptr);
        EXPECT_EQ(mesh->partCount, expected.onePart ? 1 : shapeCase.faces / expected.facesPerPiece);
    }
}

TEST(BenchmarkShapes, TheLargestOfEachKindReachesTheFormatsLimit) {
    const std::map<std::string, std::array<std::size_t, 2>> limits = {
        // points, edges
        {"sphere", {21847, 65535}}, {"triangles", {65535, 65535}}, {"tetrahedra", {43688, 65532}},
        {"strip", {32769, 65535}},  {"grid", {21904, 65121}},
    };
    std::map<std::string, ImagineLists> largest;
    for (const ShapeCase& shapeCase : BenchmarkCases()) {
        // A later case replaces an earlier one of its kind, so the list must name the largest
        // last.
        largest[shapeCase.kind] = ImagineListsOf(shapeCase.make());
    }
    // The counts follow from the shapes: 10922 separate tetrahedra have 4 * 10922 = 43688 points
    // and 6 * 10922 = 65532 edges, and one more would pass 65535.
    for (const auto& [kind, lists] : largest) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(lists.points.size(), limits.at(kind)[0]);
        EXPECT_EQ(lists.edges.size(), limits.at(kind)[1]);
    }
}

}  // namespace
