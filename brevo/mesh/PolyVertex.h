#pragma once
// A mesh vertex: the point's position, so vector operations take a vertex as a point.

#include "Vector.h"

#include <cstdint>

// The mesh records name each other by position in the PolyFace's arrays; this names none.
constexpr std::int32_t NoRecord = -1;

struct PolyVertex : Vector {
    std::int32_t index = 0;  // position in the PolyFace's vertices; the written point number
    std::int32_t mark = 0;   // visited flag, 0 or 1
};
