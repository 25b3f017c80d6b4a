/*
 * Generates meshes by arithmetic alone. The sphere, strip and grid share points between
 * neighbouring triangles by computing point numbers, while separate pieces are copied through
 * AddPiece, which renumbers them. Triangles refer to points by position, so points must be added
 * in the order the numbering assumes. BenchmarkCases builds nothing itself: a shape comes into
 * being when a case's make is called.
 */
#include "bench/brevo/Shapes.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

std::uint32_t Number(std::size_t n) { return static_cast<std::uint32_t>(n); }

// Adds a copy of `corners` moved by `offset` and its triangles, renumbered behind the points so far.
void AddPiece(Shape& shape, const std::vector<FilePoint>& corners, const std::vector<ShapeTriangle>& triangles,
              const FilePoint& offset) {
    // Taken before the points go in: a second tetrahedron starts at 4, so its corner 3 becomes
    // point 7.
    const std::uint32_t base = Number(shape.points.size());
    for (const FilePoint& p : corners) {
        shape.points.push_back({p[0] + offset[0], p[1] + offset[1], p[2] + offset[2]});
    }
    for (const ShapeTriangle& t : triangles) {
        shape.triangles.push_back({base + t[0], base + t[1], base + t[2]});
    }
}

// Where the i-th of many small pieces sits: rows of 100 along x, layers of 100 rows along y.
FilePoint PieceOffset(int i) { return {3.0 * (i % 100), 3.0 * ((i / 100) % 100), 3.0 * (i / 10000)}; }

}  // namespace

Shape FacetedSphere(int segments, int rings) {
    constexpr double radius = 100.0;
    Shape shape;
    shape.points.push_back({0.0, 0.0, radius});
    for (int r = 1; r <= rings; ++r) {
        // Dividing by rings + 1 keeps the rings off the poles, which have one point each: 20 rings
        // sit at 1/21 to 20/21 of the half turn.
        const double polar = pi * r / (rings + 1);
        for (int s = 0; s < segments; ++s) {
            const double azimuth = 2.0 * pi * s / segments;
            shape.points.push_back({radius * std::sin(polar) * std::cos(azimuth),
                                    radius * std::sin(polar) * std::sin(azimuth), radius * std::cos(polar)});
        }
    }
    shape.points.push_back({0.0, 0.0, -radius});
    const std::uint32_t south = Number(shape.points.size() - 1);
    auto at = [segments](int ring, int segment) {
        // Point 0 is the north pole, so ring 0 starts at 1. The remainder closes a ring: with 25
        // segments, segment 25 is segment 0 again, point 1 in ring 0.
        return Number(1 + static_cast<std::size_t>(ring) * segments + (segment % segments));
    };
    for (int s = 0; s < segments; ++s) {
        shape.triangles.push_back({0, at(0, s), at(0, s + 1)});
    }
    // One band fewer than there are rings. For 25 x 20 that is 19 bands of 50 triangles, and with
    // the two caps of 25 it makes 1 000.
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            shape.triangles.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            shape.triangles.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    for (int s = 0; s < segments; ++s) {
        // Runs against the ring's direction, unlike the north cap, so that these faces too wind
        // counter-clockwise seen from outside.
        shape.triangles.push_back({south, at(rings - 1, s + 1), at(rings - 1, s)});
    }
    return shape;
}

Shape SeparateTriangles(int count) {
    Shape shape;
    for (int i = 0; i < count; ++i) {
        // A piece spans at most 1 along each axis and offsets are 3 apart, so no two touch.
        AddPiece(shape, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}}, {{0, 1, 2}}, PieceOffset(i));
    }
    return shape;
}

Shape Tetrahedra(int count) {
    Shape shape;
    for (int i = 0; i < count; ++i) {
        // The faces wind counter-clockwise seen from outside, so each of the six edges is used
        // once in each direction.
        AddPiece(shape, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}},
                 PieceOffset(i));
    }
    return shape;
}

Shape Strip(int faces) {
    // Two points per step, one above the other: each step's cell is a flat parallelogram, and the
    // helix climbs more than the strip's width per turn, so no turn touches the next.
    constexpr double radius = 100.0;
    // A turn takes about 126 steps (2 pi / 0.05) and so climbs about 2.51, above the width of 2.
    constexpr double turn = 0.05;   // radians per step
    constexpr double climb = 0.02;  // height per step
    constexpr double width = 2.0;
    Shape shape;
    // The first triangle needs three points and each later one adds a single point; an odd number
    // of faces leaves the last step with its lower point only.
    for (int j = 0; j < faces + 2; ++j) {
        const int step = j / 2;
        shape.points.push_back({radius * std::cos(turn * step), radius * std::sin(turn * step),
                                climb * step + (j % 2 == 1 ? width : 0.0)});
    }
    for (int j = 0; j < faces; ++j) {
        shape.triangles.push_back({Number(j), Number(j + 1), Number(j + 2)});
    }
    return shape;
}

Shape FlatGrid(int columns, int rows) {
    Shape shape;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            shape.points.push_back({static_cast<double>(c), static_cast<double>(r), 0.0});
        }
    }
    // A row holds columns + 1 points: with 25 columns, column 0 of row 1 is point 26.
    auto at = [columns](int c, int r) { return Number(static_cast<std::size_t>(r) * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            shape.triangles.push_back({at(c, r), at(c + 1, r), at(c + 1, r + 1)});
            shape.triangles.push_back({at(c, r), at(c + 1, r + 1), at(c, r + 1)});
        }
    }
    return shape;
}

// The largest of each kind: 65 535 edges for the closed sphere (43 690 faces), 65 535 points for
// separate triangles, 65 532 edges for tetrahedra, 65 535 edges for the strip and 65 121 for the
// squarest grid.
std::vector<ShapeCase> BenchmarkCases() {
    // Keep a kind's cases together with the largest last: the whole-process selection takes the
    // last case before a change of kind as the largest. The face count must equal what make gives,
    // as per-face figures divide by it: 2 x 257 x 85 = 43 690.
    return {
        {"sphere", 1000, [] { return FacetedSphere(25, 20); }},
        {"sphere", 4000, [] { return FacetedSphere(50, 40); }},
        {"sphere", 16000, [] { return FacetedSphere(100, 80); }},
        {"sphere", 43690, [] { return FacetedSphere(257, 85); }},
        {"triangles", 1000, [] { return SeparateTriangles(1000); }},
        {"triangles", 4000, [] { return SeparateTriangles(4000); }},
        {"triangles", 16000, [] { return SeparateTriangles(16000); }},
        {"triangles", 20000, [] { return SeparateTriangles(20000); }},
        {"triangles", 21845, [] { return SeparateTriangles(21845); }},
        {"tetrahedra", 4, [] { return Tetrahedra(1); }},
        {"tetrahedra", 1000, [] { return Tetrahedra(250); }},
        {"tetrahedra", 4000, [] { return Tetrahedra(1000); }},
        {"tetrahedra", 16000, [] { return Tetrahedra(4000); }},
        {"tetrahedra", 20000, [] { return Tetrahedra(5000); }},
        {"tetrahedra", 43688, [] { return Tetrahedra(10922); }},
        {"strip", 1000, [] { return Strip(1000); }},
        {"strip", 4000, [] { return Strip(4000); }},
        {"strip", 16000, [] { return Strip(16000); }},
        {"strip", 32767, [] { return Strip(32767); }},
        {"grid", 1000, [] { return FlatGrid(25, 20); }},
        {"grid", 4000, [] { return FlatGrid(50, 40); }},
        {"grid", 16000, [] { return FlatGrid(100, 80); }},
        {"grid", 43218, [] { return FlatGrid(147, 147); }},
    };
}
