#pragma once
// Two merged triangles written as one four-sided polygon; owned by the absorbing triangle.

#include "Heap.h"
#include "PolyVertex.h"

#include <cstdint>

struct PolyQuad : HeapObject {
    PolyQuad(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3)
        : vert0(v0), vert1(v1), vert2(v2), vert3(v3) {}

    // Corners in winding order, by position in the PolyFace's vertices.
    std::int32_t vert0;
    std::int32_t vert1;
    std::int32_t vert2;
    std::int32_t vert3;
};
