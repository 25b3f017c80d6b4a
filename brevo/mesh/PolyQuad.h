#pragma once
// Two merged triangles written as one four-sided polygon; owned by the absorbing triangle.

#include "Heap.h"
#include "PolyVertex.h"

struct PolyQuad : HeapObject {
    PolyQuad(PolyVertex* v0, PolyVertex* v1, PolyVertex* v2, PolyVertex* v3)
        : vert0(v0), vert1(v1), vert2(v2), vert3(v3) {}

    // Corners in winding order.
    PolyVertex* vert0;
    PolyVertex* vert1;
    PolyVertex* vert2;
    PolyVertex* vert3;
};
