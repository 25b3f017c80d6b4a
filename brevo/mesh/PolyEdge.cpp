#include "PolyEdge.h"

void PolyEdge::AttachFace(PolyTriangle* triangle) {
    if (faceCount == 0) {
        face0 = triangle;
    } else if (faceCount == 1) {
        face1 = triangle;
    }
    ++faceCount;
}

PolyTriangle* PolyEdge::OtherFace(const PolyTriangle* triangle) const {
    if (face0 == triangle) {
        return face1;
    }
    if (face1 == triangle) {
        return face0;
    }
    return nullptr;
}
