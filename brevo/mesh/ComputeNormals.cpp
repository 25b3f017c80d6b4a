/*
 * Overwrites every triangle's normal from its current vertex order; vertices and windings stay as
 * they are.
 */
#include "brevo/mesh/PolyFace.h"

void PolyFace::ComputeNormals() {
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        PolyTriangle& triangle = triangles[i];
        triangle.normal = PlaneNormal(vertices[triangle.vert0], vertices[triangle.vert1], vertices[triangle.vert2]);
    }
}
