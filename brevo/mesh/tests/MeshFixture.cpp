/*
 * Makes PolyFace meshes from plain number lists and measures the results. RawMesh copies its lists
 * as given; TriangleMesh first derives shared edges with EdgeFor, orders them with Chained and
 * hands over to RawMesh; BuiltMesh goes on through BuildTopology and restores the listed windings.
 * ConsistentlyWound and PartVolume read the linked records, so they need a mesh whose topology is
 * built.
 */
#include "brevo/mesh/tests/MeshFixture.h"

#include <gtest/gtest.h>

#include <cmath>

std::unique_ptr<PolyFace> RawMesh(const std::vector<Vector>& points, const std::vector<EdgePoints>& edges,
                                  const std::vector<FaceEdges>& faces) {
    auto mesh = std::make_unique<PolyFace>();
    EXPECT_TRUE(mesh->pointList.Allocate(static_cast<std::int32_t>(points.size())));
    for (std::size_t i = 0; i < points.size(); ++i) {
        mesh->pointList[static_cast<std::int32_t>(i)] = points[i];
    }
    EXPECT_TRUE(mesh->edgeList.Allocate(static_cast<std::int32_t>(edges.size())));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        mesh->edgeList[static_cast<std::int32_t>(i)] = ObjectEdge{edges[i][0], edges[i][1]};
    }
    EXPECT_TRUE(mesh->faceList.Allocate(static_cast<std::int32_t>(faces.size())));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        mesh->faceList[static_cast<std::int32_t>(i)] = ObjectFace{faces[i][0], faces[i][1], faces[i][2]};
    }
    return mesh;
}

namespace {

// Finds the edge joining a and b in either direction, or appends it as (a, b). The direction of
// the first use stays: triangle {1, 0, 3} after {0, 1, 2} gets edge 0, still stored as (0, 1).
int EdgeFor(std::vector<EdgePoints>& edges, int a, int b) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if ((edges[i][0] == a && edges[i][1] == b) || (edges[i][0] == b && edges[i][1] == a)) {
            return static_cast<int>(i);
        }
    }
    edges.push_back({a, b});
    return static_cast<int>(edges.size() - 1);
}

// The loader's chain rule: the first ordering in which the first edge ends where the second starts.
FaceEdges Chained(const std::vector<EdgePoints>& edges, int a, int b, int c) {
    // Three distinct corners always give a match: without one, each corner would only start or
    // only end its edges, and that cannot alternate round three corners. With (2,1), (2,3), (1,3)
    // for the sides 1-2, 2-3, 3-1 the second order wins: (2,1), (1,3), (2,3).
    const FaceEdges orders[6] = {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
    for (const FaceEdges& order : orders) {
        if (edges[order[0]][1] == edges[order[1]][0]) {
            return order;
        }
    }
    return {b, a, c};
}

}  // namespace

std::unique_ptr<PolyFace> TriangleMesh(const std::vector<Vector>& points, const std::vector<Corners>& triangles) {
    std::vector<EdgePoints> edges;
    std::vector<FaceEdges> faces;
    for (const Corners& t : triangles) {
        const int a = EdgeFor(edges, t[0], t[1]);
        const int b = EdgeFor(edges, t[1], t[2]);
        const int c = EdgeFor(edges, t[2], t[0]);
        faces.push_back(Chained(edges, a, b, c));
    }
    return RawMesh(points, edges, faces);
}

std::unique_ptr<PolyFace> BuiltMesh(const std::vector<Vector>& points, const std::vector<Corners>& triangles) {
    auto mesh = TriangleMesh(points, triangles);
    mesh->BuildTopology();
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        PolyTriangle& triangle = mesh->triangles[static_cast<std::int32_t>(i)];
        // BuildTopology takes corners from the chained edges, so triangle {1, 2, 3} may come out
        // as 2, 1, 3. The corners alone are rewritten; the edge numbers keep the chain's order and
        // need not follow the sides any more.
        triangle.vert0 = triangles[i][0];
        triangle.vert1 = triangles[i][1];
        triangle.vert2 = triangles[i][2];
    }
    return mesh;
}

Corners WindingOf(const PolyTriangle& triangle) { return {triangle.vert0, triangle.vert1, triangle.vert2}; }

std::vector<Vector> CubePoints() {
    std::vector<Vector> points;
    for (int i = 0; i < 8; ++i) {
        // Point 5 (binary 101) is (1, -1, 1). CubeTriangles names the points by these numbers, so
        // both must change together.
        points.push_back(Vector{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    }
    return points;
}

std::vector<Corners> CubeTriangles(bool outwards) {
    // Point i has x from bit 0, y from bit 1, z from bit 2. Each side is listed counter-clockwise
    // as seen from outside, so (p1 - p0) x (p2 - p0) points out.
    const std::array<int, 4> sides[6] = {
        {0, 2, 3, 1},  // z = -1
        {4, 5, 7, 6},  // z = +1
        {0, 1, 5, 4},  // y = -1
        {2, 6, 7, 3},  // y = +1
        {0, 4, 6, 2},  // x = -1
        {1, 3, 7, 5},  // x = +1
    };
    std::vector<Corners> triangles;
    for (const auto& s : sides) {
        // Each square is cut along its s[0]-s[2] diagonal: {0, 2, 3, 1} gives {0, 2, 3} and {0, 3,
        // 1}, both winding the way of the square.
        for (Corners t : {Corners{s[0], s[1], s[2]}, Corners{s[0], s[2], s[3]}}) {
            if (!outwards) {
                std::swap(t[0], t[2]);
            }
            triangles.push_back(t);
        }
    }
    return triangles;
}

bool ConsistentlyWound(const PolyFace& mesh) {
    for (std::int32_t i = 0; i < mesh.edges.count; ++i) {
        const PolyEdge& edge = mesh.edges[i];
        // A boundary edge has no second triangle to compare with, and of three or more only two
        // are recorded.
        if (edge.faceCount != 2) {
            continue;
        }
        int forward = 0;
        for (const std::int32_t face : {edge.face0, edge.face1}) {
            const PolyTriangle& t = mesh.triangles[face];
            for (int k = 0; k < 3; ++k) {
                if (t.Vertex(k) == edge.vert0 && t.Vertex((k + 1) % 3) == edge.vert1) {
                    ++forward;
                }
            }
        }
        // One forward run means that the other triangle goes from vert1 to vert0. Two mean that
        // both run forward, none that both run backward: either way the neighbours face opposite
        // sides.
        if (forward != 1) {
            return false;
        }
    }
    return true;
}

namespace {

// Adds polygons given by their corner positions, counter-clockwise seen from outside, as fans of
// triangles; equal positions share one point.
class SolidBuilder {
public:
    explicit SolidBuilder(bool outwards) : outwards(outwards) {}

    void Polygon(const std::vector<Vector>& corners) {
        // A fan from corners[0]: four corners give (0, 1, 2) and (0, 2, 3), fewer than three give
        // nothing. Writing k + 1 < size avoids size - 2, which would wrap round for an empty list.
        for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
            Corners t{Point(corners[0]), Point(corners[k]), Point(corners[k + 1])};
            if (!outwards) {
                std::swap(t[0], t[2]);
            }
            solid.triangles.push_back(t);
        }
    }

    Solid Result() const { return solid; }

private:
    int Point(const Vector& p) {
        for (std::size_t i = 0; i < solid.points.size(); ++i) {
            const Vector& q = solid.points[i];
            // Exact comparison joins corners only when callers pass the very same values, as
            // StarPlate does by storing its rings first; a rounding difference would leave a crack
            // in the solid.
            if (q.x == p.x && q.y == p.y && q.z == p.z) {
                return static_cast<int>(i);
            }
        }
        solid.points.push_back(p);
        return static_cast<int>(solid.points.size() - 1);
    }

    bool outwards;
    Solid solid;
};

}  // namespace

Solid StarPlate(int tips, float outer, float inner, float thickness, bool outwards) {
    std::vector<Vector> bottom;
    std::vector<Vector> top;
    for (int k = 0; k < 2 * tips; ++k) {
        // The 2 * tips outline points share the full circle: five tips give ten points 36 degrees
        // apart, the outer radius at even k and the inner at odd.
        const double angle = 3.141592653589793 * k / tips;
        const double radius = k % 2 == 0 ? outer : inner;
        const float x = static_cast<float>(radius * std::cos(angle));
        const float y = static_cast<float>(radius * std::sin(angle));
        bottom.push_back(Vector{x, y, 0.0f});
        top.push_back(Vector{x, y, thickness});
    }
    SolidBuilder b(outwards);
    const std::size_t n = bottom.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t next = (k + 1) % n;
        // The bottom runs backwards round the ring so that it faces down, the top forwards so that
        // it faces up.
        b.Polygon({Vector{0, 0, 0}, bottom[next], bottom[k]});
        b.Polygon({Vector{0, 0, thickness}, top[k], top[next]});
        b.Polygon({bottom[k], bottom[next], top[next], top[k]});
    }
    return b.Result();
}

Solid PittedCube(float halfWidth, float depth, bool outwards) {
    const float w = halfWidth;
    // Height of the pit's floor: a depth of 0.5 puts it at z = 0.5. The shape needs halfWidth
    // between 0 and 1 and depth between 0 and 2.
    const float b = 1.0f - depth;
    SolidBuilder s(outwards);
    // The cube's five whole sides, each a fan from its centre.
    s.Polygon({{0, 0, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}});  // bottom
    // Each side lists its centre first and repeats its first rim corner at the end, so six corners
    // make four triangles and the fan closes.
    s.Polygon({{1, 0, 0}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}});        // x = +1
    s.Polygon({{-1, 0, 0}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}});  // x = -1
    s.Polygon({{0, 1, 0}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}});        // y = +1
    s.Polygon({{0, -1, 0}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}});  // y = -1
    // The top is a ring round the pit; the pit's walls face into it, its floor up.
    s.Polygon({{-1, -1, 1}, {1, -1, 1}, {w, -w, 1}, {-w, -w, 1}});
    s.Polygon({{1, -1, 1}, {1, 1, 1}, {w, w, 1}, {w, -w, 1}});
    s.Polygon({{1, 1, 1}, {-1, 1, 1}, {-w, w, 1}, {w, w, 1}});
    s.Polygon({{-1, 1, 1}, {-1, -1, 1}, {-w, -w, 1}, {-w, w, 1}});
    // Out of the solid means into the pit here: the wall at y = -w has its normal along +y.
    s.Polygon({{-w, -w, 1}, {w, -w, 1}, {w, -w, b}, {-w, -w, b}});
    s.Polygon({{w, -w, 1}, {w, w, 1}, {w, w, b}, {w, -w, b}});
    s.Polygon({{w, w, 1}, {-w, w, 1}, {-w, w, b}, {w, w, b}});
    s.Polygon({{-w, w, 1}, {-w, -w, 1}, {-w, -w, b}, {-w, w, b}});
    s.Polygon({{-w, -w, b}, {w, -w, b}, {w, w, b}, {-w, w, b}});
    return s.Result();
}

Solid Together(const Solid& first, const Solid& second) {
    Solid both = first;
    // Equal points of the two solids are not joined, so the solids stay unconnected. With 8 points
    // in the first, {0, 2, 3} becomes {8, 10, 11}.
    const int offset = static_cast<int>(first.points.size());
    both.points.insert(both.points.end(), second.points.begin(), second.points.end());
    for (Corners t : second.triangles) {
        both.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
    }
    return both;
}

// Adds the signed volumes of the tetrahedra from one common point to each triangle. A part without
// triangles gives 0.
double PartVolume(const PolyFace& mesh, std::int32_t p) {
    // Measured from the first triangle's vert0: for a closed surface any point gives the same.
    const PolyVertex* origin = nullptr;
    double sixfold = 0.0;
    for (std::int32_t i = 0; i < mesh.triangles.count; ++i) {
        const PolyTriangle& t = mesh.triangles[i];
        if (t.part != p) {
            continue;
        }
        if (origin == nullptr) {
            origin = &mesh.vertices[t.vert0];
        }
        double corner[3][3];
        for (int k = 0; k < 3; ++k) {
            const PolyVertex& v = mesh.vertices[t.Vertex(k)];
            corner[k][0] = static_cast<double>(v.x) - origin->x;
            corner[k][1] = static_cast<double>(v.y) - origin->y;
            corner[k][2] = static_cast<double>(v.z) - origin->z;
        }
        const double* a = corner[0];
        const double* b = corner[1];
        const double* c = corner[2];
        // The determinant of the three corners is six times the tetrahedron's signed volume:
        // (1,0,0), (0,1,0), (0,0,1) give 1, so 1/6.
        sixfold += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sixfold / 6.0;
}
