#include "PolyFace.h"

void PolyFace::ComputeNormals() {
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        PolyTriangle& triangle = triangles[i];
        triangle.normal = PlaneNormal(*triangle.vert0, *triangle.vert1, *triangle.vert2);
    }
}
