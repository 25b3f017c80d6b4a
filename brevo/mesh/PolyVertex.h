#pragma once
// A mesh vertex: the point's position, so vector operations take a vertex as a point.

#include "Vector.h"

#include <cstdint>

struct PolyVertex : Vector {
    std::int32_t index = 0;  // position in the PolyFace's vertices; the written point number
    std::int32_t mark = 0;   // visited flag, 0 or 1
};
