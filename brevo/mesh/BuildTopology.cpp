#include "PolyFace.h"

// The reader has checked every index and chained every face's edges, so a face's corners are the
// two points of its first edge and the second point of its second edge.
const char* PolyFace::BuildTopology() {
    surface = 1;
    partCount = 0;

    if (!vertices.Allocate(pointList.count)) {
        return OutOfMemoryMessage;
    }
    for (std::int32_t i = 0; i < vertices.count; ++i) {
        const Vector& point = pointList[i];
        PolyVertex& vertex = vertices[i];
        vertex.x = point.x;
        vertex.y = point.y;
        vertex.z = point.z;
        vertex.index = i;
        vertex.mark = 0;
    }
    pointList.Release();

    if (!edges.Allocate(edgeList.count)) {
        return OutOfMemoryMessage;
    }
    for (std::int32_t i = 0; i < edges.count; ++i) {
        const ObjectEdge& source = edgeList[i];
        PolyEdge& edge = edges[i];
        edge.index = i;
        edge.mark = 0;
        edge.faceCount = 0;
        edge.vert0 = &vertices[source.point0];
        edge.vert1 = &vertices[source.point1];
        edge.face0 = nullptr;
        edge.face1 = nullptr;
    }
    edgeList.Release();

    if (!triangles.Allocate(faceList.count)) {
        return OutOfMemoryMessage;
    }
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        const ObjectFace& face = faceList[i];
        PolyTriangle& triangle = triangles[i];
        triangle.index = i;
        triangle.mark = 0;
        triangle.part = 0;
        triangle.edge0 = &edges[face.edge0];
        triangle.edge1 = &edges[face.edge1];
        triangle.edge2 = &edges[face.edge2];
        triangle.vert0 = triangle.edge0->vert0;
        triangle.vert1 = triangle.edge0->vert1;
        triangle.vert2 = triangle.edge1->vert1;
        triangle.quad = nullptr;
    }
    faceList.Release();

    for (std::int32_t i = 0; i < triangles.count; ++i) {
        PolyTriangle& triangle = triangles[i];
        triangle.edge0->AttachFace(&triangle);
        triangle.edge1->AttachFace(&triangle);
        triangle.edge2->AttachFace(&triangle);
    }
    return nullptr;
}
