/*
 * Checks which triangle pairs MergeFace joins into quads, what it prints and how it stops when
 * memory runs out. Most tests build a small mesh and pass it to a helper that computes normals,
 * captures the console and runs the merge; they then compare the count line and the triangles'
 * state. After a merge one triangle of the pair holds the quad and the other is flagged as merged.
 * The last two tests use a larger curved grid to make the walk allocate, and the failure test
 * relies on the allocation count that the test before it establishes.
 */
#include "brevo/mesh/tests/MeshFixture.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::array<int, 4> QuadOf(const PolyTriangle& triangle) {
    EXPECT_TRUE(triangle.HasQuad());
    // Stays an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    const PolyQuad q = triangle.Quad();
    return {q.vert0, q.vert1, q.vert2, q.vert3};
}

struct Merged {
    MergeOutcome outcome;
    std::string output;
};

Merged Merge(PolyFace& mesh) {
    mesh.ComputeNormals();
    // Capture starts after the normals are computed, so the output belongs to MergeFace alone.
    ConsoleCapture console;
    const MergeOutcome outcome = mesh.MergeFace();
    return {outcome, console.Output()};
}

TEST(MergeFace, EmptyMeshMergesNothing) {
    PolyFace mesh;
    const Merged result = Merge(mesh);
    EXPECT_EQ(result.output, "Merged 0 faces,0 were ambigous\n");
    EXPECT_EQ(result.outcome.error, nullptr);
}

TEST(MergeFace, TwoCoplanarTrianglesBecomeOneQuadWithTheApexBetweenTheSharedVertices) {
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
    const Merged result = Merge(*mesh);
    EXPECT_EQ(result.output, "Merged 1 faces,0 were ambigous\n");
    EXPECT_EQ(result.outcome.merged, 1);
    // The quad starts at corner 2, then puts apex 3 between 0 and 1, the ends of the shared edge,
    // giving the outline 2, 0, 3, 1.
    EXPECT_EQ(QuadOf(mesh->triangles[0]), (std::array<int, 4>{2, 0, 3, 1}));
    EXPECT_TRUE(mesh->triangles[1].merged);
    EXPECT_EQ(mesh->triangles[1].mark, 1);
    EXPECT_FALSE(mesh->triangles[1].HasQuad());
}

TEST(MergeFace, RowOfThreeMergesTheFirstPairAndLeavesTheLast) {
    // Triangle 1 is taken by triangle 0, which leaves triangle 2 without a free neighbour.
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}}, {{0, 1, 2}, {1, 3, 2}, {1, 4, 3}});
    const Merged result = Merge(*mesh);
    EXPECT_EQ(result.output, "Merged 1 faces,0 were ambigous\n");
    EXPECT_EQ(QuadOf(mesh->triangles[0]), (std::array<int, 4>{0, 1, 3, 2}));
    EXPECT_TRUE(mesh->triangles[1].merged);
    EXPECT_FALSE(mesh->triangles[2].merged);
    EXPECT_FALSE(mesh->triangles[2].HasQuad());
}

TEST(MergeFace, FanOfThreeCountsTheMiddleAsAmbiguousThenMergesItIntoTheNextSeed) {
    // Triangle 0 lies between triangles 1 and 2.
    auto mesh = BuiltMesh({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {-2, 0, 0}}, {{0, 2, 3}, {0, 1, 2}, {0, 3, 4}});
    // Seed 0 has two coplanar candidates and is counted as ambiguous. Seed 1 has only triangle 0
    // and takes it, so triangle 2 is left alone.
    const Merged result = Merge(*mesh);
    EXPECT_EQ(result.output, "Merged 1 faces,1 were ambigous\n");
    EXPECT_EQ(QuadOf(mesh->triangles[1]), (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_TRUE(mesh->triangles[0].merged);
    EXPECT_FALSE(mesh->triangles[2].HasQuad());
}

TEST(MergeFace, SquareOfFourAroundItsCentreStaysAmbiguousEveryTime) {
    // Each triangle has two coplanar neighbours across its spokes, so no seed finds a single
    // candidate.
    auto mesh = BuiltMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}},
                          {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
    const Merged result = Merge(*mesh);
    EXPECT_EQ(result.output, "Merged 0 faces,4 were ambigous\n");
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(mesh->triangles[i].HasQuad());
        EXPECT_FALSE(mesh->triangles[i].merged);
    }
}

TEST(MergeFace, NormalsMustAgreeToADotProductOfAtLeast09999) {
    // Hinged along the x axis; the second triangle's normal makes a dot product of cos(angle).
    for (const auto& [dot, merges] : {std::pair{0.9998, false}, std::pair{0.99995, true}}) {
        SCOPED_TRACE(dot);
        const float c = static_cast<float>(dot);
        const float s = static_cast<float>(std::sqrt(1.0 - dot * dot));
        // The normals are (0, 0, 1) and (0, s, c), so their dot product is c. The two values lie
        // on either side of the limit, avoiding a result that hangs on rounding at 0.9999 itself.
        auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, -c, s}}, {{0, 1, 2}, {1, 0, 3}});
        const Merged result = Merge(*mesh);
        EXPECT_EQ(result.outcome.merged, merges ? 1 : 0);
    }
}

TEST(MergeFace, MergesACoplanarPairWhoseUnionIsConcave) {
    // The dart (0, 3, 1, 2) has its reflex corner at point 1.
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {3, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
    EXPECT_EQ(Merge(*mesh).outcome.merged, 1);
}

TEST(MergeFace, ATriangleWithAZeroNormalIsNeverMerged) {
    // Triangle 1's points lie on one line.
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2}, {1, 0, 3}});
    const Merged result = Merge(*mesh);
    EXPECT_EQ(result.output, "Merged 0 faces,0 were ambigous\n");
}

TEST(MergeFace, ClosedCubeBecomesSixQuads) {
    auto cube = BuiltMesh(CubePoints(), CubeTriangles(true));
    const Merged result = Merge(*cube);
    EXPECT_EQ(result.output, "Merged 6 faces,0 were ambigous\n");
    int quads = 0;
    for (std::int32_t i = 0; i < cube->triangles.count; ++i) {
        quads += cube->triangles[i].HasQuad() ? 1 : 0;
    }
    EXPECT_EQ(quads, 6);
}

// A twisted curved grid: no two neighbours share a plane, so every triangle hands on all its neighbours and
// the walk's front outgrows the first 64 stack slots.
std::unique_ptr<PolyFace> CurvedGrid(int n) {
    std::vector<Vector> points;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            points.push_back(Vector{static_cast<float>(i), static_cast<float>(j),
                                    static_cast<float>(0.1 * i * i + 0.13 * j * j + 0.2 * i * j)});
        }
    }
    std::vector<Corners> triangles;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Rows hold n + 1 points, so a + n + 1 is the point above a. With n = 12 the first
            // cell gives (0, 1, 14) and (0, 14, 13), which share the diagonal in opposite
            // directions.
            const int a = j * (n + 1) + i;
            triangles.push_back(Corners{a, a + 1, a + n + 2});
            triangles.push_back(Corners{a, a + n + 2, a + n + 1});
        }
    }
    return BuiltMesh(points, triangles);
}

TEST(MergeFace, ACurvedGridMergesNothingAndOutgrowsTheFirstStackSlots) {
    auto mesh = CurvedGrid(12);
    mesh->ComputeNormals();
    ConsoleCapture console;
    // Read after the mesh, normals and capture exist, so their allocations are not counted.
    const long before = HeapAllocationCount();
    const MergeOutcome outcome = mesh->MergeFace();
    EXPECT_EQ(outcome.merged, 0);
    EXPECT_GE(HeapAllocationCount() - before, 2);  // so the second allocation below is a growth
}

TEST(MergeFace, RunningOutOfMemoryStopsAtOnceWithoutTheCountLine) {
    struct Case {
        const char* what;
        std::unique_ptr<PolyFace> mesh;
        long failing;
    };
    Case cases[] = {
        {"first stack slots", CurvedGrid(12), 1},
        {"stack growth", CurvedGrid(12), 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.mesh->ComputeNormals();
        ConsoleCapture console;
        // Armed last, so that the count of allocations starts with MergeFace.
        HeapFailAt(c.failing);
        const MergeOutcome outcome = c.mesh->MergeFace();
        // Disarmed before the checks, which may allocate themselves.
        HeapFailAt(0);
        EXPECT_STREQ(outcome.error, "Out of memory");
        EXPECT_EQ(console.Output(), "");
    }
}

}  // namespace
