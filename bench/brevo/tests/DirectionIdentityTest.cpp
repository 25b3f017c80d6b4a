// The direction check settles all parts in one pass over the triangles, grouped by part. These
// tests hold it to the plain form, one scan of the whole triangle list per part for the check and
// one for the flip, on random objects: shared and unshared sides, sides used three times, faces
// whose edges do not close, repeated points and flat or degenerate triangles.

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"
#include "brevo/mesh/PolyFace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

struct RawObject {
    std::vector<Vector> points;
    std::vector<ObjectEdge> edges;
    std::vector<ObjectFace> faces;
};

std::int32_t EdgeFor(RawObject& object, std::int32_t a, std::int32_t b) {
    for (std::size_t i = 0; i < object.edges.size(); ++i) {
        const ObjectEdge& e = object.edges[i];
        if ((e.vert0 == a && e.vert1 == b) || (e.vert0 == b && e.vert1 == a)) {
            return static_cast<std::int32_t>(i);
        }
    }
    object.edges.push_back(ObjectEdge{a, b});
    return static_cast<std::int32_t>(object.edges.size() - 1);
}

// The reader's order: the first arrangement in which the first edge ends where the second starts.
ObjectFace Chained(const RawObject& object, std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int32_t orders[6][3] = {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
    for (const auto& order : orders) {
        if (object.edges[order[0]].vert1 == object.edges[order[1]].vert0) {
            return ObjectFace{order[0], order[1], order[2]};
        }
    }
    return ObjectFace{b, a, c};
}

// Mostly triangles over a few points on a coarse lattice, so that sides are shared, flat
// neighbourhoods and repeated positions occur; now and then a face of three arbitrary edges.
RawObject RandomObject(unsigned seed) {
    std::mt19937 random(seed);
    auto below = [&random](int n) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(n)); };
    RawObject object;
    const int pointCount = 3 + below(40);
    for (int i = 0; i < pointCount; ++i) {
        object.points.push_back(Vector{static_cast<float>(below(7) - 3), static_cast<float>(below(7) - 3),
                                       static_cast<float>(below(3) - 1)});
    }
    const int faceCount = 1 + below(90);
    for (int i = 0; i < faceCount; ++i) {
        if (below(12) == 0 && !object.edges.empty()) {
            const std::int32_t n = static_cast<std::int32_t>(object.edges.size());
            object.faces.push_back(ObjectFace{below(n), below(n), below(n)});
            continue;
        }
        const std::int32_t a = below(pointCount);
        std::int32_t b = below(pointCount);
        std::int32_t c = below(pointCount);
        if (below(20) != 0) {
            while (b == a)
                b = below(pointCount);
            while (c == a || c == b)
                c = below(pointCount);
        }
        const std::int32_t ab = EdgeFor(object, a, b);
        const std::int32_t bc = EdgeFor(object, b, c);
        const std::int32_t ca = EdgeFor(object, c, a);
        object.faces.push_back(Chained(object, ab, bc, ca));
    }
    return object;
}

// The object as the reader leaves it, through topology and alignment; null when alignment meets a
// degenerate neighbour (the program ends there, before any direction is checked).
std::unique_ptr<PolyFace> Aligned(const RawObject& raw) {
    auto mesh = std::make_unique<PolyFace>();
    EXPECT_TRUE(mesh->pointList.Allocate(static_cast<std::int32_t>(raw.points.size())));
    for (std::size_t i = 0; i < raw.points.size(); ++i) {
        mesh->pointList[static_cast<std::int32_t>(i)] = raw.points[i];
    }
    EXPECT_TRUE(mesh->edgeList.Allocate(static_cast<std::int32_t>(raw.edges.size())));
    for (std::size_t i = 0; i < raw.edges.size(); ++i) {
        mesh->edgeList[static_cast<std::int32_t>(i)] = raw.edges[i];
    }
    EXPECT_TRUE(mesh->faceList.Allocate(static_cast<std::int32_t>(raw.faces.size())));
    for (std::size_t i = 0; i < raw.faces.size(); ++i) {
        mesh->faceList[static_cast<std::int32_t>(i)] = raw.faces[i];
    }
    mesh->BuildTopology();
    ConsoleCapture console;
    if (mesh->AlignNormals() != nullptr) {
        return nullptr;
    }
    return mesh;
}

void CheckEachPartByScanning(PolyFace& mesh) {
    mesh.ComputeNormals();
    for (std::int32_t p = 0; p < mesh.partCount; ++p) {
        if (!mesh.CheckPartDirection(p)) {
            mesh.FlipPart(p);
        }
    }
}

// Windings by vertex number and normals bit for bit.
void ExpectSameTriangles(const PolyFace& expected, const PolyFace& actual) {
    ASSERT_EQ(expected.triangles.count, actual.triangles.count);
    for (std::int32_t i = 0; i < expected.triangles.count; ++i) {
        const PolyTriangle& e = expected.triangles[i];
        const PolyTriangle& a = actual.triangles[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.vert0, a.vert0);
        EXPECT_EQ(e.vert1, a.vert1);
        EXPECT_EQ(e.vert2, a.vert2);
        EXPECT_EQ(std::memcmp(&e.normal, &a.normal, sizeof e.normal), 0);
    }
}

bool AnyReversed(const PolyFace& before, const PolyFace& after) {
    for (std::int32_t i = 0; i < before.triangles.count; ++i) {
        if (before.triangles[i].vert0 != after.triangles[i].vert0) {
            return true;
        }
    }
    return false;
}

TEST(DirectionIdentity, OnePassOverThePartsGivesWhatScanningEachPartGives) {
    int checked = 0;
    int reversed = 0;
    int manyParts = 0;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE(seed);
        const RawObject raw = RandomObject(seed);
        std::unique_ptr<PolyFace> scanned = Aligned(raw);
        if (scanned == nullptr) {
            continue;
        }
        std::unique_ptr<PolyFace> grouped = Aligned(raw);
        std::unique_ptr<PolyFace> fallback = Aligned(raw);
        ASSERT_NE(grouped, nullptr);
        ASSERT_NE(fallback, nullptr);

        CheckEachPartByScanning(*scanned);
        grouped->CheckDirections();
        HeapFailAt(1);  // no room to group the triangles by part: the plain form is used
        fallback->CheckDirections();
        HeapFailAt(0);

        ExpectSameTriangles(*scanned, *grouped);
        ExpectSameTriangles(*scanned, *fallback);

        ++checked;
        manyParts += scanned->partCount > 3 ? 1 : 0;
        reversed += AnyReversed(*Aligned(raw), *scanned) ? 1 : 0;
    }
    // The random objects reach the cases that matter: most align, many have several parts, and in
    // many some part is reversed.
    EXPECT_GT(checked, 400);
    EXPECT_GT(manyParts, 100);
    EXPECT_GT(reversed, 50);
}

}  // namespace
