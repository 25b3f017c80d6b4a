#pragma once
// The frame and winding of the scene formats. The file's point (x, y, z), stored as (x, -z, y), is
// written as (x, z, -y): a turn about the x axis that brings the file's up axis to +Y, never a
// mirror. The mesh stages leave a closed part's normals, by the stored winding, pointing into it;
// a turn keeps that, so every face is written in reverse to run counter-clockwise seen from outside.
//
// A quad is split back into the two triangles it was merged from, along its shared side v1-v3: the
// triangles {v0, v1, v3} (the absorbing triangle, whose colour it keeps) and {v1, v2, v3} (the
// absorbed one). Where quads are kept, one whose two triangles differ in colour is split all the same.

#include "brevo/mesh/PolyFace.h"

#include <cstdint>

inline Vector WrittenPoint(const Vector& stored) { return Vector{stored.x, -stored.y, -stored.z}; }

struct WrittenFace {
    std::int32_t corners[4];   // vertex positions in the written winding
    std::int32_t cornerCount;  // 3 or 4
    std::int32_t face;         // the triangle position whose colour the face takes
};

// The triangle a quad absorbed: across the quad's shared side from its absorbing triangle.
inline std::int32_t AbsorbedTriangle(const PolyFace& mesh, std::int32_t absorbing) {
    const PolyTriangle& triangle = mesh.triangles[absorbing];
    const PolyQuad quad = triangle.Quad();
    const PolyEdge* shared = triangle.FindEdge(mesh, quad.vert1, quad.vert3);
    return shared != nullptr ? shared->OtherFace(absorbing) : absorbing;
}

// Calls visit(const WrittenFace&) for every face of the mesh in triangle order. `colours` holds
// the colour of each triangle position, or is null for an object of one colour: each face of a split
// quad then names the absorbing triangle, and kept quads are never split.
template <typename Visit>
void ForEachWrittenFace(const PolyFace& mesh, const std::uint32_t* colours, bool keepQuads, Visit visit) {
    for (std::int32_t i = 0; i < mesh.triangles.count; ++i) {
        const PolyTriangle& triangle = mesh.triangles[i];
        if (triangle.merged) {
            continue;
        }
        if (!triangle.HasQuad()) {
            visit(WrittenFace{{triangle.vert0, triangle.vert2, triangle.vert1, 0}, 3, i});
            continue;
        }
        const PolyQuad quad = triangle.Quad();
        const std::int32_t absorbed = colours != nullptr ? AbsorbedTriangle(mesh, i) : i;
        if (keepQuads && (colours == nullptr || colours[i] == colours[absorbed])) {
            visit(WrittenFace{{quad.vert0, quad.vert3, quad.vert2, quad.vert1}, 4, i});
            continue;
        }
        visit(WrittenFace{{quad.vert0, quad.vert3, quad.vert1, 0}, 3, i});
        visit(WrittenFace{{quad.vert1, quad.vert3, quad.vert2, 0}, 3, absorbed});
    }
}
