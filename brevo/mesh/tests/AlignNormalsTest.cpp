/*
 * Checks AlignNormals for the windings and part numbers it leaves, the console line it prints per
 * part and the messages it returns on failure. Consistent and mixed meshes come from BuiltMesh;
 * the degenerate faces need hand-written edge lists, which RawMesh takes and BuildTopology then
 * links. The console is captured before each call, so the progress lines can be compared or kept
 * out of the test output.
 */
#include "brevo/mesh/tests/MeshFixture.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An n × n grid of unit squares in the plane z = 0, each split into two triangles; every other
// triangle wound the wrong way round.
std::unique_ptr<PolyFace> MixedGrid(int n) {
    std::vector<Vector> points;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            points.push_back(Vector{static_cast<float>(i), static_cast<float>(j), 0.0f});
        }
    }
    std::vector<Corners> triangles;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Points are numbered row by row, n + 1 to a row: for n = 12 the first cell has a = 0,
            // b = 1, c = 13 and d = 14.
            const int a = j * (n + 1) + i;
            const int b = a + 1;
            const int c = a + n + 1;
            const int d = c + 1;
            triangles.push_back(Corners{a, b, d});
            // Seen from +z, (a, b, d) and (a, d, c) run counterclockwise and (a, c, d) clockwise,
            // so the wrong windings sit in the cells where i + j is even: 72 of the 288 triangles
            // for n = 12.
            triangles.push_back((i + j) % 2 == 0 ? Corners{a, c, d} : Corners{a, d, c});
        }
    }
    return BuiltMesh(points, triangles);
}

TEST(AlignNormals, ANeighbourStartsWithItsApexAndRunsTheSharedSideBackwards) {
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    ConsoleCapture console;
    EXPECT_EQ(mesh->AlignNormals(), nullptr);
    EXPECT_EQ(console.Output(), "Aligning part 0\r");
    EXPECT_EQ(WindingOf(mesh->triangles[0]), (Corners{0, 1, 2}));
    // Both faces were given running from 0 to 1. The second now starts at its apex 3 and passes 1
    // before 0, against the first.
    EXPECT_EQ(WindingOf(mesh->triangles[1]), (Corners{3, 1, 0}));
    EXPECT_EQ(mesh->partCount, 1);
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(mesh->triangles[i].mark, 1);
        EXPECT_EQ(mesh->triangles[i].part, 0);
    }
}

TEST(AlignNormals, PropagatesTheSeedsWindingThroughAMixedGrid) {
    auto mesh = MixedGrid(12);  // the walk's front outgrows the first 64 stack slots
    // Without this check the test could pass on a grid that needed no rewinding.
    ASSERT_FALSE(ConsistentlyWound(*mesh));
    ConsoleCapture console;
    ASSERT_EQ(mesh->AlignNormals(), nullptr);
    EXPECT_TRUE(ConsistentlyWound(*mesh));
    EXPECT_EQ(mesh->partCount, 1);
    mesh->ComputeNormals();
    for (std::int32_t i = 0; i < mesh->triangles.count; ++i) {
        // Triangle 0 is (0, 1, 14), counterclockwise in z = 0, so its normal is +z and the others
        // must follow.
        EXPECT_EQ(mesh->triangles[i].normal.z, 1.0f) << i;  // the seed's side
    }
}

TEST(AlignNormals, NumbersSeparatePartsInTheOrderOfTheirLowestTriangle) {
    // Triangles 0 and 2 share a side, and so do 1 and 3; a third triangle on the side 0-1 of the
    // first pair is not joined through it and is a part of its own.
    auto mesh =
        BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {6, 1, 0}, {0, 0, 1}},
                  {{0, 1, 2}, {4, 5, 6}, {1, 0, 3}, {5, 7, 6}, {0, 1, 8}});
    ConsoleCapture console;
    ASSERT_EQ(mesh->AlignNormals(), nullptr);
    EXPECT_EQ(console.Output(), "Aligning part 0\rAligning part 1\rAligning part 2\r");
    EXPECT_EQ(mesh->partCount, 3);
    // Edge 0-1 records triangles 0 and 2, so OtherFace has no answer for triangle 4, which stays
    // unreached until it becomes the third seed.
    const std::int32_t parts[5] = {0, 1, 0, 1, 2};
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(mesh->triangles[i].part, parts[i]) << i;
    }
}

TEST(AlignNormals, EmptyMeshPrintsNothing) {
    PolyFace mesh;
    ConsoleCapture console;
    EXPECT_EQ(mesh.AlignNormals(), nullptr);
    EXPECT_EQ(console.Output(), "");
    EXPECT_EQ(mesh.partCount, 0);
}

// Triangle 0 is (0, 1, 2); triangle 1 repeats a vertex and lies across the given side of it.
struct DegenerateCase {
    int side;
    std::vector<EdgePoints> edges;
    // Edge numbers: the edge on the tested side, edge 3 joining the same two points in reverse,
    // then the first again. That leaves two distinct vertices and no apex to start the new winding
    // from.
    FaceEdges degenerate;
    // The number at the end is side + 2, which tells the three failures apart.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the side for a failing parameter
// instead of its raw bytes.
void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << "side " << c.side; }

class AlignNormalsDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(AlignNormalsDegenerate, ANeighbourWithoutApexIsAnInternalError) {
    const DegenerateCase& c = GetParam();
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.edges, {{0, 1, 2}, c.degenerate});
    mesh->BuildTopology();
    ConsoleCapture console;
    EXPECT_STREQ(mesh->AlignNormals(), c.message);
    // The part is announced before its walk fails, so the line is expected even here.
    EXPECT_EQ(console.Output(), "Aligning part 0\r");
}

INSTANTIATE_TEST_SUITE_P(
    Sides, AlignNormalsDegenerate,
    ::testing::Values(
        DegenerateCase{0, {{0, 1}, {1, 2}, {2, 0}, {1, 0}}, {0, 3, 0}, "PolyFace::AlignNormals / Interal Error 2"},
        DegenerateCase{1, {{0, 1}, {1, 2}, {2, 0}, {2, 1}}, {1, 3, 1}, "PolyFace::AlignNormals / Interal Error 3"},
        DegenerateCase{2, {{0, 1}, {1, 2}, {2, 0}, {0, 2}}, {2, 3, 2}, "PolyFace::AlignNormals / Interal Error 4"}),
    [](const ::testing::TestParamInfo<DegenerateCase>& info) { return "Side" + std::to_string(info.param.side); });

TEST(AlignNormals, ADegenerateSeedIsNotAnError) {
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1}, {1, 0}}, {{0, 1, 0}});
    mesh->BuildTopology();
    ConsoleCapture console;
    // One side of this triangle joins a vertex to itself, which neither edge does, so
    // FindNeighbours returns no neighbours and nothing has to be rewound.
    EXPECT_EQ(mesh->AlignNormals(), nullptr);
    EXPECT_EQ(mesh->partCount, 1);
}

TEST(AlignNormals, AStackThatCannotGrowStopsTheWalkWithOutOfMemory) {
    for (long failing : {1L, 2L}) {  // the first slots, then the growth beyond 64
        SCOPED_TRACE(failing);
        auto mesh = MixedGrid(12);
        ConsoleCapture console;
        // Set only once the mesh is built, so that the allocation that fails is one of the walk's
        // own.
        HeapFailAt(failing);
        EXPECT_STREQ(mesh->AlignNormals(), "Out of memory");
        // Switched off again before the next round builds its fresh mesh; the one that failed is
        // unusable.
        HeapFailAt(0);
    }
}

}  // namespace
