/*
 * Fills an edge's two triangle slots in order of arrival and tells which triangle lies opposite a
 * given one.
 */
#include "PolyEdge.h"

void PolyEdge::AttachFace(std::int32_t triangle) {
    if (faceCount == 0) {
        face0 = triangle;
    } else if (faceCount == 1) {
        face1 = triangle;
    }
    ++faceCount;
}

std::int32_t PolyEdge::OtherFace(std::int32_t triangle) const {
    if (face0 == triangle) {
        return face1;
    }
    if (face1 == triangle) {
        return face0;
    }
    return NoRecord;
}
