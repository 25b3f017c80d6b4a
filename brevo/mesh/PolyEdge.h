#pragma once
// A mesh edge between two vertices, knowing the first two triangles that name it.

#include "PolyVertex.h"

#include <cstdint>

struct PolyTriangle;

struct PolyEdge {
    // Records one more triangle naming this edge; only the first two are kept.
    void AttachFace(PolyTriangle* triangle);

    // The other of the two recorded triangles; none for an edge used once, or when `triangle`
    // is not one of the two recorded.
    PolyTriangle* OtherFace(const PolyTriangle* triangle) const;

    std::int32_t index = 0;      // position in the PolyFace's edges
    std::int32_t mark = 0;       // visited flag
    std::int32_t faceCount = 0;  // how many times a triangle named this edge
    PolyVertex* vert0 = nullptr;
    PolyVertex* vert1 = nullptr;
    PolyTriangle* face0 = nullptr;  // first triangle attached
    PolyTriangle* face1 = nullptr;  // second triangle attached
};
