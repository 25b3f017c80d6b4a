#pragma once
// A mesh triangle: its vertices in winding order, the edges its face named, its connected part and
// the quad it absorbed a neighbour into. Vertices and edges are named by their position in the
// PolyFace's arrays: 32-bit numbers keep the record at 56 bytes where pointers took 88.

#include "PolyEdge.h"
#include "PolyQuad.h"
#include "PolyVertex.h"
#include "Vector.h"

#include <array>
#include <cstdint>

class PolyFace;
struct PolyTriangle;

// The triangles across (vert0, vert1), (vert1, vert2) and (vert2, vert0); none where there is none.
using Neighbours = std::array<PolyTriangle*, 3>;

struct PolyTriangle {
    PolyTriangle() = default;
    PolyTriangle(const PolyTriangle&) = delete;
    PolyTriangle& operator=(const PolyTriangle&) = delete;
    ~PolyTriangle() { delete quad; }

    // The first of edge0, edge1, edge2 joining a and b in either order; none if no edge does.
    PolyEdge* FindEdge(const PolyFace& mesh, std::int32_t a, std::int32_t b) const;

    // The first of vert0, vert1, vert2 that is neither a nor b; NoRecord in a degenerate triangle.
    std::int32_t ThirdVertex(std::int32_t a, std::int32_t b) const;

    // The neighbours across the three sides in the current vertex order. If any side matches none
    // of the triangle's own edges, there are no neighbours at all.
    Neighbours FindNeighbours(const PolyFace& mesh) const;

    // FindNeighbours without the marked ones.
    Neighbours UnvisitedNeighbours(const PolyFace& mesh) const;

    // Vertex i of the winding, i from 0 to 2.
    std::int32_t Vertex(int i) const { return i == 0 ? vert0 : i == 1 ? vert1 : vert2; }

    std::int32_t index = 0;  // position in the PolyFace's triangles; -1 once merged into a quad
    std::int32_t part = 0;   // connected part number
    std::int32_t mark = 0;   // visited flag
    std::int32_t vert0 = NoRecord;
    std::int32_t vert1 = NoRecord;
    std::int32_t vert2 = NoRecord;
    PolyQuad* quad = nullptr;       // owned; set when this triangle absorbed a neighbour
    std::int32_t edge0 = NoRecord;  // the edges in the order the face gave them; never reordered
    std::int32_t edge1 = NoRecord;
    std::int32_t edge2 = NoRecord;
    Vector normal{0.0f, 0.0f, 0.0f};  // meaningful once ComputeNormals has run
};
