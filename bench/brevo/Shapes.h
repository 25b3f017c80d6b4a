#pragma once
// Generated objects for measuring the conversion: the four shapes of mesh it meets, each from
// 1 000 faces up to the largest the Imagine format can hold (65 535 edges, 65 535 points).

#include "brevo/testing/TdddBuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using ShapeTriangle = std::array<std::uint32_t, 3>;  // point numbers in winding order

// Points in the Imagine file's frame, triangles by point number.
struct Shape {
    std::vector<FilePoint> points;
    std::vector<ShapeTriangle> triangles;
};

// A closed UV sphere: `segments` around, `rings` of points between the poles; 2 x segments x rings
// faces, and every band's two triangles per cell lie in one plane.
Shape FacetedSphere(int segments, int rings);
// `count` triangles that share no point.
Shape SeparateTriangles(int count);
// `count` closed tetrahedra that share no point: 4 faces each.
Shape Tetrahedra(int count);
// One strip of `faces` triangles winding up a cylinder; neighbours alternate in winding, as a
// strip's (i, i+1, i+2) triangles do.
Shape Strip(int faces);
// A flat grid of `columns` x `rows` squares, two triangles each.
Shape FlatGrid(int columns, int rows);

struct ShapeCase {
    std::string kind;  // sphere, triangles, tetrahedra, strip, grid
    int faces;         // the number of triangles that `make` gives
    std::function<Shape()> make;
};

// Every kind at 1 000, 4 000 and 16 000 faces, at the sizes named for separate parts (20 000
// triangles' worth), and at the largest the format allows; and one tetrahedron, 4 faces, the
// smallest closed object.
std::vector<ShapeCase> BenchmarkCases();
