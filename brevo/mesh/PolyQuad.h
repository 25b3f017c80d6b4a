#pragma once
// Two merged triangles written as one four-sided polygon: corners in winding order, by position in
// the PolyFace's vertices.

#include <cstdint>

struct PolyQuad {
    std::int32_t vert0;
    std::int32_t vert1;
    std::int32_t vert2;
    std::int32_t vert3;
};
