#pragma once
// A mesh edge between two vertices, knowing the first two triangles that name it. Vertices and
// triangles are named by their position in the PolyFace's arrays, and so is the edge itself: 32-bit
// numbers keep the record at 20 bytes where pointers took 48.

#include "brevo/mesh/PolyVertex.h"

#include <cstdint>

struct PolyEdge {
    // Records one more triangle naming this edge; only the first two are kept.
    void AttachFace(std::int32_t triangle) {
        if (faceCount == 0) {
            face0 = triangle;
        } else if (faceCount == 1) {
            face1 = triangle;
        }
        ++faceCount;
    }

    // The other of the two recorded triangles; NoRecord for an edge used once, or when `triangle`
    // is not one of the two recorded. Inline: every neighbour query of the walks asks it.
    std::int32_t OtherFace(std::int32_t triangle) const {
        if (face0 == triangle) {
            return face1;
        }
        if (face1 == triangle) {
            return face0;
        }
        return NoRecord;
    }

    std::int32_t vert0 = NoRecord;  // the reader's first and second point
    std::int32_t vert1 = NoRecord;
    std::int32_t face0 = NoRecord;  // first triangle attached
    std::int32_t face1 = NoRecord;  // second triangle attached
    std::int32_t faceCount = 0;     // how many times a triangle named this edge
};
