/*
 * Releases the mesh's arrays, prints its vertices for a dump and resets the visited flags a walk
 * depends on.
 */
#include "brevo/mesh/PolyFace.h"

#include "brevo/support/Node.h"
#include "brevo/support/Text.h"

const char* const OutOfMemoryMessage = "Out of memory";

PolyFace::~PolyFace() {
    triangles.Release();
    edges.Release();
    vertices.Release();
}

void PolyFace::Dump(std::int32_t level) const {
    Object::Dump(level);
    PrintIndent(level);
    Printf("Point Coordinates\n");
    for (std::int32_t i = 0; i < vertices.count; ++i) {
        const PolyVertex& vertex = vertices[i];
        PrintIndent(level);
        Printf("(%f,%f,%f)\n", static_cast<double>(vertex.x), static_cast<double>(vertex.y),
               static_cast<double>(vertex.z));
    }
}

void PolyFace::ClearTriangleMarks() {
    // Part numbers and merged flags survive; a mark left at 1 would hide its triangle from
    // UnvisitedNeighbours and from MergeFace's seeds.
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        triangles[i].mark = 0;
    }
}
