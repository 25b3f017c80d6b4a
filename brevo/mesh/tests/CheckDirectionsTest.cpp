#include "MeshFixture.h"

#include "ConsoleCapture.h"
#include "Heap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::vector<Corners> Windings(const PolyFace& mesh) {
    std::vector<Corners> windings;
    for (std::int32_t i = 0; i < mesh.triangles.count; ++i) {
        windings.push_back(WindingOf(mesh.triangles[i]));
    }
    return windings;
}

void Align(PolyFace& mesh) {
    ConsoleCapture console;
    ASSERT_EQ(mesh.AlignNormals(), nullptr);
}

// Every triangle's normal against the direction from the cube's centre to the triangle.
bool NormalsPointInto(const PolyFace& cube) {
    for (std::int32_t i = 0; i < cube.triangles.count; ++i) {
        const PolyTriangle& t = cube.triangles[i];
        const PolyVertex& a = cube.vertices[t.vert0];
        const PolyVertex& b = cube.vertices[t.vert1];
        const PolyVertex& c = cube.vertices[t.vert2];
        const Vector centre{a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z};
        if (!(Dot(t.normal, centre) < 0.0f)) {
            return false;
        }
    }
    return true;
}

TEST(CheckDirections, TurnsAClosedCubeSoItsNormalsPointIntoTheSolid) {
    for (bool outwards : {true, false}) {
        SCOPED_TRACE(outwards);
        auto cube = BuiltMesh(CubePoints(), CubeTriangles(outwards));
        Align(*cube);
        const std::vector<Corners> aligned = Windings(*cube);
        cube->ComputeNormals();
        EXPECT_EQ(cube->CheckPartDirection(0), !outwards);
        cube->CheckDirections();
        EXPECT_TRUE(NormalsPointInto(*cube));
        EXPECT_EQ(Windings(*cube)[0], outwards ? (Corners{aligned[0][2], aligned[0][1], aligned[0][0]}) : aligned[0]);
    }
}

TEST(CheckDirections, FoldsAreWeightedByTheApexDistanceFromTheEdge) {
    // Triangle 0 lies in z = 0 with normal +z; its neighbours across 0-1 and 1-2 fold up by 1 and
    // down by 3 (apex heights above the edge lines, their distances being 1 and 3 along z).
    auto mesh = BuiltMesh({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {2, -1, 1}, {3, 3, -3}}, {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}});
    mesh->ComputeNormals();
    const PolyTriangle& t = mesh->triangles[0];
    EXPECT_FLOAT_EQ(BendAcrossEdge(*mesh, t, t.vert0, t.vert1), 1.0f);
    EXPECT_FLOAT_EQ(BendAcrossEdge(*mesh, t, t.vert1, t.vert2), -3.0f);
    EXPECT_EQ(BendAcrossEdge(*mesh, t, t.vert2, t.vert0), 0.0f);  // boundary
    const Vector offset = ApexOffset(*mesh, mesh->edges[t.edge0], mesh->triangles[1]);
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    EXPECT_FLOAT_EQ(offset.y, -1.0f);
    EXPECT_FLOAT_EQ(offset.z, 1.0f);
}

TEST(CheckDirections, APartWithoutInnerEdgesOrFoldsKeepsItsOrientation) {
    auto single = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    auto flat = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    for (PolyFace* mesh : {single.get(), flat.get()}) {
        Align(*mesh);
        const std::vector<Corners> before = Windings(*mesh);
        mesh->CheckDirections();
        EXPECT_EQ(Windings(*mesh), before);
    }
}

TEST(CheckDirections, FlipPartReversesWindingAndNormalAndTwiceRestoresBoth) {
    auto mesh = BuiltMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    Align(*mesh);
    mesh->ComputeNormals();
    mesh->FlipPart(0);
    EXPECT_EQ(WindingOf(mesh->triangles[0]), (Corners{2, 1, 0}));
    EXPECT_EQ(mesh->triangles[0].normal.z, -1.0f);
    mesh->FlipPart(0);
    EXPECT_EQ(WindingOf(mesh->triangles[0]), (Corners{0, 1, 2}));
    EXPECT_EQ(mesh->triangles[0].normal.z, 1.0f);
}

TEST(CheckDirections, ADegenerateNeighbourAddsNothingEvenAgainstAnUndefinedNormal) {
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}, {1, 0}}, {{0, 1, 2}, {0, 3, 0}});
    ASSERT_EQ(mesh->BuildTopology(), nullptr);
    PolyTriangle& t = mesh->triangles[0];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    t.normal = Vector{nan, nan, nan};
    EXPECT_EQ(BendAcrossEdge(*mesh, t, t.vert0, t.vert1), 0.0f);
}

// Triangles whose faces do not close: g (4, 5, 6) names the edge 0-1 of t (0, 1, 2) without
// having those points, so the apex that t sees across 0-1 is g's first vertex other than 0 and 1,
// which g's own reversal changes. g is reversed first (its neighbour h folds away from it), so
// the check of t must see g reversed: apex 6, below t, and t is reversed too.
std::unique_ptr<PolyFace> EntangledParts() {
    auto mesh = RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {0.5f, -1, 1}, {0.5f, -3, 0}, {0.5f, -1, -1},
                         {0, -2, 0.5f}},
                        {{0, 1}, {4, 5}, {5, 6}, {5, 7}, {7, 4}, {1, 2}, {2, 3}},
                        {{1, 2, 0}, {1, 3, 4}, {0, 5, 6}});
    EXPECT_EQ(mesh->BuildTopology(), nullptr);
    Align(*mesh);
    EXPECT_EQ(mesh->partCount, 3);
    return mesh;
}

TEST(CheckDirections, SettlesPartsInOrderEachAfterTheEarlierOnesWereReversed) {
    auto grouped = EntangledParts();
    grouped->CheckDirections();

    auto scanned = EntangledParts();
    scanned->ComputeNormals();
    for (std::int32_t p = 0; p < scanned->partCount; ++p) {
        if (!scanned->CheckPartDirection(p)) {
            scanned->FlipPart(p);
        }
    }

    auto fallback = EntangledParts();
    HeapFailAt(1);  // no room to group the triangles by part
    fallback->CheckDirections();
    HeapFailAt(0);

    EXPECT_EQ(WindingOf(grouped->triangles[0]), (Corners{6, 5, 4}));
    EXPECT_EQ(WindingOf(grouped->triangles[2]), (Corners{2, 1, 0}));
    EXPECT_EQ(Windings(*grouped), Windings(*scanned));
    EXPECT_EQ(Windings(*fallback), Windings(*scanned));
}

}  // namespace
