#include "brevo/mesh/PolyFace.h"

// The first edge not shared by exactly two triangles decides: fewer is a boundary, more is a fork.
ClosureKind PolyFace::ClassifyClosure() const {
    for (std::int32_t i = 0; i < edges.count; ++i) {
        const std::int32_t faceCount = edges[i].faceCount;
        if (faceCount < 2) {
            return ClosureKind::OpenSurface;
        }
        if (faceCount > 2) {
            return ClosureKind::Ambiguous;
        }
    }
    return ClosureKind::ClosedVolume;
}
