/*
 * Checks what BuildTopology leaves behind, how ClassifyClosure judges a mesh, the neighbour
 * queries, ComputeNormals and Dump, on meshes small enough to follow by hand. RawMesh serves where
 * the edge records themselves matter, BuiltMesh where a test needs a known winding. With BuiltMesh
 * and TriangleMesh, edge numbers follow the order in which each side is first met.
 */
#include "brevo/mesh/tests/MeshFixture.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::vector<Vector> tetrahedronPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Wound outwards. Four triangles with three sides each, every side used twice, make the six edges
// expected below.
const std::vector<Corners> tetrahedron = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};

TEST(BuildTopology, TurnsTheReaderListsIntoLinkedRecordsAndEmptiesThem) {
    auto mesh = TriangleMesh(tetrahedronPoints, tetrahedron);
    mesh->BuildTopology();

    EXPECT_EQ(mesh->pointList.count, 0);
    EXPECT_EQ(mesh->edgeList.count, 0);
    EXPECT_EQ(mesh->faceList.count, 0);
    EXPECT_EQ(mesh->surface, 1);
    EXPECT_EQ(mesh->partCount, 0);
    ASSERT_EQ(mesh->vertices.count, 4);
    ASSERT_EQ(mesh->edges.count, 6);
    ASSERT_EQ(mesh->triangles.count, 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh->vertices[i].z, tetrahedronPoints[i].z);
        EXPECT_FALSE(mesh->triangles[i].merged);
        EXPECT_EQ(mesh->triangles[i].mark, 0);
        const PolyTriangle& t = mesh->triangles[i];
        EXPECT_EQ(t.vert0, mesh->edges[t.edge0].vert0);
        EXPECT_EQ(t.vert1, mesh->edges[t.edge0].vert1);
        EXPECT_EQ(t.vert2, mesh->edges[t.edge1].vert1);
        // Chaining may start at another corner or turn the triangle ({1, 2, 3} comes out as 2, 1,
        // 3), so the corners are compared without their order.
        Corners corners = WindingOf(t);
        Corners listed = tetrahedron[i];
        std::sort(corners.begin(), corners.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(corners, listed);
        EXPECT_FALSE(mesh->triangles[i].HasQuad());
    }
    for (std::int32_t i = 0; i < 6; ++i) {
        const PolyEdge& edge = mesh->edges[i];
        EXPECT_EQ(edge.faceCount, 2);
        // The triangle with the lower number is recorded first.
        EXPECT_LT(edge.face0, edge.face1);
    }
}

TEST(BuildTopology, TakesCornersFromTheChainedEdgesWhateverTheirStoredDirection) {
    // Edges (0,1), (2,1), (2,0): the loader chains them as (2,0), (0,1), (2,1).
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {2, 1}, {2, 0}}, {{2, 0, 1}});
    mesh->BuildTopology();
    // Edge 2 gives corners 2 and 0, and the end of edge 0 gives 1. The third edge, (2, 1), is
    // stored against the winding and does not affect the corners.
    EXPECT_EQ(WindingOf(mesh->triangles[0]), (Corners{2, 0, 1}));
    EXPECT_EQ(mesh->triangles[0].edge0, 2);
    EXPECT_EQ(mesh->triangles[0].edge2, 1);
}

TEST(BuildTopology, EmptyObjectSucceedsWithEmptyLists) {
    PolyFace mesh;
    mesh.BuildTopology();
    EXPECT_EQ(mesh.vertices.count + mesh.edges.count + mesh.triangles.count, 0);
}

TEST(BuildTopology, TakesTheReaderListsOverWhereTheyLieAndAllocatesNothing) {
    auto mesh = TriangleMesh(tetrahedronPoints, tetrahedron);
    ASSERT_TRUE(mesh->colours.Allocate(4));
    // Taken before the call, which empties the reader's lists.
    const void* blocks[3] = {mesh->pointList.items, mesh->edgeList.items, mesh->faceList.items};
    const long allocations = HeapAllocationCount();
    const long live = HeapLiveBlocks();
    mesh->BuildTopology();
    EXPECT_EQ(HeapAllocationCount(), allocations);
    EXPECT_EQ(HeapLiveBlocks(), live - 1);  // the colours went, no stage reads them
    EXPECT_EQ(mesh->vertices.items, blocks[0]);
    EXPECT_EQ(mesh->edges.items, blocks[1]);
    EXPECT_EQ(mesh->triangles.items, blocks[2]);
    EXPECT_EQ(mesh->colours.count, 0);
}

TEST(BuildTopology, KeepsCoincidentPointsAndDuplicateEdgesApart) {
    // Two triangles over the same place, their common side stored as two edge records.
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 1}, {1, 2}, {2, 0}, {1, 0}, {0, 3}, {3, 1}},
                        {{0, 1, 2}, {3, 4, 5}});
    mesh->BuildTopology();
    // Edges 0 and 3 join the same two points, but faces name edges by number, so each has one
    // triangle and neither leads to a neighbour.
    EXPECT_EQ(mesh->edges[0].faceCount, 1);
    EXPECT_EQ(mesh->edges[3].faceCount, 1);
    EXPECT_EQ(mesh->triangles[0].FindNeighbours(*mesh), (Neighbours{nullptr, nullptr, nullptr}));
}

struct ClosureCase {
    const char* what;
    std::vector<Corners> triangles;
    ClosureKind expected;
};

// gtest finds this by argument-dependent lookup and shows the case's name in place of its bytes.
void PrintTo(const ClosureCase& c, std::ostream* os) { *os << c.what; }

class ClassifyClosureTest : public ::testing::TestWithParam<ClosureCase> {};

// BuiltMesh numbers edges by first use, so the order of a case's triangles decides which edge is
// met first. In BoundaryBeforeFork, {1, 2, 0} makes 1-2 edge 0 with one triangle, and 0-1 edge 2
// with three.
TEST_P(ClassifyClosureTest, TheFirstEdgeNotUsedTwiceDecides) {
    const ClosureCase& c = GetParam();
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, c.triangles);
    EXPECT_EQ(mesh->ClassifyClosure(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, ClassifyClosureTest,
    ::testing::Values(ClosureCase{"NoEdges", {}, ClosureKind::ClosedVolume},
                      ClosureCase{"Tetrahedron", tetrahedron, ClosureKind::ClosedVolume},
                      ClosureCase{"TetrahedronLessAFace", {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}}, ClosureKind::OpenSurface},
                      // Edge 0-1 (the lowest) carries three triangles.
                      ClosureCase{"ThreeOnTheFirstEdge", {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, ClosureKind::Ambiguous},
                      // Edge 1-2 comes first and is a boundary; the fork on 0-1 comes later.
                      ClosureCase{"BoundaryBeforeFork", {{1, 2, 0}, {1, 0, 3}, {0, 1, 4}}, ClosureKind::OpenSurface}),
    [](const ::testing::TestParamInfo<ClosureCase>& info) { return std::string(info.param.what); });

TEST(ClassifyClosure, AnEdgeNoFaceNamesMakesTheObjectOpen) {
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1}}, {});
    mesh->BuildTopology();
    // The edge's face count is 0, which is neither two nor a fork.
    EXPECT_EQ(mesh->ClassifyClosure(), ClosureKind::OpenSurface);
}

TEST(MeshQueries, AThirdTriangleOnAnEdgeIsCountedButNotRecorded) {
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    const PolyEdge& shared = mesh->edges[0];
    EXPECT_EQ(shared.faceCount, 3);
    EXPECT_EQ(shared.face0, 0);
    EXPECT_EQ(shared.face1, 1);
    EXPECT_EQ(shared.OtherFace(0), 1);
    EXPECT_EQ(shared.OtherFace(1), 0);
    // Triangle 2 lies on the edge but is in neither slot, so the edge knows no triangle opposite
    // it.
    EXPECT_EQ(shared.OtherFace(2), NoRecord);
}

TEST(MeshQueries, FindNeighboursFollowsTheCurrentWinding) {
    // Triangle 0 is surrounded by 1 across 0-1, 2 across 1-2 and 3 across 2-0.
    auto mesh = BuiltMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, -1, 0}, {2, 2, 0}, {-1, 1, 0}},
                          {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}, {0, 2, 5}});
    PolyTriangle& centre = mesh->triangles[0];
    EXPECT_EQ(centre.FindNeighbours(*mesh),
              (Neighbours{&mesh->triangles[1], &mesh->triangles[2], &mesh->triangles[3]}));
    std::swap(centre.vert0, centre.vert2);  // now 2, 1, 0: sides 2-1, 1-0, 0-2
    // The neighbours come in the order of the sides, although the edge numbers were not swapped.
    EXPECT_EQ(centre.FindNeighbours(*mesh),
              (Neighbours{&mesh->triangles[2], &mesh->triangles[1], &mesh->triangles[3]}));
    mesh->triangles[1].mark = 1;
    // A marked neighbour leaves a null in its slot, so the other positions still match their
    // sides.
    EXPECT_EQ(centre.UnvisitedNeighbours(*mesh), (Neighbours{&mesh->triangles[2], nullptr, &mesh->triangles[3]}));
    EXPECT_EQ(centre.ThirdVertex(0, 2), 1);
}

TEST(MeshQueries, ASideWithoutAnEdgeLeavesTheTriangleWithoutNeighbours) {
    // Triangle 1's third edge joins 3 and 4, so its side (3, 0) has no edge of its own.
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {5, 5, 5}},
                        {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 4}}, {{0, 1, 2}, {0, 3, 4}});
    mesh->BuildTopology();
    // The corners are 0, 1, 3. One side without an edge empties the whole answer, even for side
    // 0-1, across which triangle 0 does find triangle 1.
    EXPECT_EQ(mesh->triangles[1].FindNeighbours(*mesh), (Neighbours{nullptr, nullptr, nullptr}));
    EXPECT_EQ(mesh->triangles[0].FindNeighbours(*mesh), (Neighbours{&mesh->triangles[1], nullptr, nullptr}));
    EXPECT_EQ(mesh->triangles[1].FindEdge(*mesh, 3, 0), nullptr);
}

TEST(ComputeNormals, UnitNormalsAndZeroForDegenerateTriangles) {
    auto mesh = RawMesh({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1}, {1, 2}, {2, 0}, {1, 0}}, {{0, 1, 2}, {0, 3, 0}});
    mesh->BuildTopology();
    mesh->ComputeNormals();
    const Vector up = mesh->triangles[0].normal;
    // The cross product of two sides is (0, 0, 9), so the unit normal is exact and can be compared
    // without a tolerance.
    EXPECT_EQ(up.x, 0.0f);
    EXPECT_EQ(up.y, 0.0f);
    EXPECT_EQ(up.z, 1.0f);
    const Vector none = mesh->triangles[1].normal;  // corners 0, 1, 0
    // Two equal corners span no plane; the result must be zero and not the NaN of a division by
    // zero length.
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
}

TEST(PolyFace, DumpAddsTheVertexPositionsToTheObjectsDump) {
    auto mesh = BuiltMesh({{1, 2, 3}, {-0.5f, 0, 0}}, {});
    ConsoleCapture console;
    mesh->Dump(1);
    const std::string output = console.Output();
    // BuildTopology has emptied the reader's lists, so the object's own line counts 0 points while
    // both positions appear at the end. rfind from position 0 tests for a prefix.
    EXPECT_EQ(output.rfind("  Object 'Default', 0 points, 0 edges, 0 faces\n", 0), 0u);
    const std::string tail = "  Point Coordinates\n  (1.000000,2.000000,3.000000)\n  (-0.500000,0.000000,0.000000)\n";
    // Without this the unsigned subtraction below could wrap.
    ASSERT_GE(output.size(), tail.size());
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
}

}  // namespace
