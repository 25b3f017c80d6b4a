#include "brevo/mesh/tests/MeshFixture.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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
    mesh->BuildTopology();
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
    auto mesh = RawMesh(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {0.5f, -1, 1}, {0.5f, -3, 0}, {0.5f, -1, -1}, {0, -2, 0.5f}},
        {{0, 1}, {4, 5}, {5, 6}, {5, 7}, {7, 4}, {1, 2}, {2, 3}}, {{1, 2, 0}, {1, 3, 4}, {0, 5, 6}});
    mesh->BuildTopology();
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

// The rule before closed parts were settled by their volume: the sum of the folds of part p.
bool FoldsKeep(const PolyFace& mesh, std::int32_t p) {
    float sum = 0.0f;
    for (std::int32_t i = 0; i < mesh.triangles.count; ++i) {
        const PolyTriangle& t = mesh.triangles[i];
        if (t.part == p) {
            for (float fold : {BendAcrossEdge(mesh, t, t.vert0, t.vert1), BendAcrossEdge(mesh, t, t.vert1, t.vert2),
                               BendAcrossEdge(mesh, t, t.vert2, t.vert0)}) {
                sum = static_cast<float>(static_cast<double>(sum) + fold);
            }
        }
    }
    return !(sum < 0.0f);
}

std::unique_ptr<PolyFace> AlignedSolid(const Solid& solid) {
    auto mesh = BuiltMesh(solid.points, solid.triangles);
    Align(*mesh);
    mesh->ComputeNormals();
    return mesh;
}

// The writer mirrors y, so a closed part is right side out in the file when its normals point into
// the solid here: a negative volume.
TEST(CheckDirections, ClosedPartsThatTheFoldsTurnWrongComeOutRightSideOutByTheirVolume) {
    struct Case {
        const char* what;
        Solid solid;
    };
    for (bool outwards : {true, false}) {
        for (const Case& c : {Case{"thin star plate", StarPlate(5, 10.0f, 1.0f, 0.2f, outwards)},
                              Case{"cube with a deep, wide pit", PittedCube(0.95f, 1.95f, outwards)}}) {
            SCOPED_TRACE(std::string(c.what) + (outwards ? ", wound outwards" : ", wound inwards"));
            auto mesh = AlignedSolid(c.solid);
            ASSERT_EQ(mesh->partCount, 1);
            ASSERT_TRUE(ConsistentlyWound(*mesh));
            const bool normalsOut = PartVolume(*mesh, 0) > 0.0;
            ASSERT_EQ(normalsOut, outwards);
            EXPECT_EQ(FoldsKeep(*mesh, 0), outwards);  // the folds keep what must turn, and turn what must stay
            EXPECT_EQ(mesh->CheckPartDirection(0), !outwards);
            mesh->CheckDirections();
            EXPECT_LT(PartVolume(*mesh, 0), 0.0);
        }
    }
}

TEST(CheckDirections, NestedClosedShellsAreTurnedEachByItsOwnVolume) {
    // An outer cube wound inwards around an inner one wound outwards: two parts; each alone is a
    // solid, so both end with their normals pointing into themselves.
    Solid outer{{}, CubeTriangles(false)};
    for (const Vector& p : CubePoints()) {
        outer.points.push_back(Vector{2 * p.x, 2 * p.y, 2 * p.z});
    }
    const Solid inner{CubePoints(), CubeTriangles(true)};
    auto mesh = AlignedSolid(Together(outer, inner));
    ASSERT_EQ(mesh->partCount, 2);
    EXPECT_LT(PartVolume(*mesh, 0), 0.0);
    EXPECT_GT(PartVolume(*mesh, 1), 0.0);
    mesh->CheckDirections();
    EXPECT_DOUBLE_EQ(PartVolume(*mesh, 0), -64.0);
    EXPECT_DOUBLE_EQ(PartVolume(*mesh, 1), -8.0);
}

// Closed parts whose volume settles nothing: the folds decide, as for an open part. Each from both
// windings, so that a rule that took the volume's sign (or its absence) for a decision shows.
TEST(CheckDirections, AClosedPartOfVolumeZeroOrOneThatCannotBeWoundConsistentlyIsDecidedByTheFolds) {
    // Zero: two square pyramids on the same side of one base, apexes at one height but apart, so the
    // surface folds through itself and their volumes cancel exactly.
    const std::vector<Vector> pyramids = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 1}, {0.5f, 1.5f, 1}};
    const std::vector<Corners> pyramidFaces = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4},
                                               {1, 0, 5}, {2, 1, 5}, {3, 2, 5}, {0, 3, 5}};
    // Non-orientable: the six-point projective plane, every edge used twice.
    const std::vector<Vector> plane = {{1, 0.5f, 0.5f}, {-0.5f, 0.5f, 1.5f}, {-0.5f, -1, -1},
                                       {0, 2, -2},      {-1, 1.5f, -1.5f},   {1.5f, -1.5f, -1}};
    const std::vector<Corners> planeFaces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 1},
                                             {1, 2, 4}, {2, 3, 5}, {3, 4, 1}, {4, 5, 2}, {5, 1, 3}};
    struct Case {
        const char* what;
        Solid solid;
        bool consistent;
    };
    for (const Case& c :
         {Case{"volume 0", {pyramids, pyramidFaces}, true}, Case{"projective plane", {plane, planeFaces}, false}}) {
        std::vector<bool> keeps;
        bool volumeWouldDiffer = c.consistent;  // a volume of 0 has no sign to follow
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reversed ? ", reversed" : ""));
            Solid solid = c.solid;
            if (reversed) {
                for (Corners& t : solid.triangles) {
                    std::swap(t[0], t[2]);
                }
            }
            auto mesh = AlignedSolid(solid);
            ASSERT_EQ(mesh->partCount, 1);
            ASSERT_EQ(ConsistentlyWound(*mesh), c.consistent);
            if (c.consistent) {
                ASSERT_EQ(PartVolume(*mesh, 0), 0.0);
            }
            const bool foldsKeep = FoldsKeep(*mesh, 0);
            keeps.push_back(foldsKeep);
            volumeWouldDiffer = volumeWouldDiffer || (PartVolume(*mesh, 0) < 0.0) != foldsKeep;
            EXPECT_EQ(mesh->CheckPartDirection(0), foldsKeep);
            const Corners aligned = WindingOf(mesh->triangles[0]);
            mesh->CheckDirections();
            EXPECT_EQ(WindingOf(mesh->triangles[0]) == aligned, foldsKeep);
        }
        EXPECT_NE(keeps[0], keeps[1]);   // one winding is kept, the other turned
        EXPECT_TRUE(volumeWouldDiffer);  // so that a volume taken for a decision would show
    }
}

}  // namespace
