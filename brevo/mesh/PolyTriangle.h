#pragma once
// A mesh triangle: its vertices in winding order, the edges its face named, its connected part and
// the quad it absorbed a neighbour into. Vertices and edges are named by their position in the
// PolyFace's arrays, and so is the triangle itself; a quad is kept as the absorbed neighbour's apex
// and the side it lay across: the record takes 48 bytes where pointers and a quad of its own took
// 88 and 24 more.

#include "brevo/mesh/PolyEdge.h"
#include "brevo/mesh/PolyQuad.h"
#include "brevo/mesh/PolyVertex.h"
#include "brevo/support/Vector.h"

#include <array>
#include <cstdint>

class PolyFace;
struct PolyTriangle;

// The triangles across (vert0, vert1), (vert1, vert2) and (vert2, vert0); none where there is none.
using Neighbours = std::array<PolyTriangle*, 3>;

struct PolyTriangle {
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

    // Joins the neighbour across side `side` (0: vert0-vert1, 1: vert1-vert2, 2: vert2-vert0), whose
    // apex is `apex`, into this triangle's quad.
    void AbsorbAcross(int side, std::int32_t apex) {
        quadSide = static_cast<std::uint8_t>(side);
        quadApex = apex;
    }

    bool HasQuad() const { return quadApex != NoRecord; }

    // The quad starts opposite the shared side, follows the winding and takes the absorbed apex
    // between the two vertices of the shared side. Made from the winding as it is now, which no
    // stage changes after merging.
    PolyQuad Quad() const {
        return {Vertex((quadSide + 2) % 3), Vertex(quadSide), quadApex, Vertex((quadSide + 1) % 3)};
    }

    std::int32_t edge0 = NoRecord;  // the edges in the reader's chain order; never reordered
    std::int32_t edge1 = NoRecord;
    std::int32_t edge2 = NoRecord;
    std::int32_t vert0 = NoRecord;
    std::int32_t vert1 = NoRecord;
    std::int32_t vert2 = NoRecord;
    Vector normal{0.0f, 0.0f, 0.0f};   // meaningful once ComputeNormals has run
    std::int32_t part = 0;             // connected part number
    std::int32_t quadApex = NoRecord;  // the absorbed neighbour's apex; NoRecord without a quad
    std::uint8_t quadSide = 0;         // the side the absorbed neighbour lies across
    std::uint8_t mark = 0;             // visited flag
    bool merged = false;               // absorbed into a neighbour's quad, so not written
};
