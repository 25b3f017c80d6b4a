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
    }
    pointList.Release();

    if (!edges.Allocate(edgeList.count)) {
        return OutOfMemoryMessage;
    }
    for (std::int32_t i = 0; i < edges.count; ++i) {
        const ObjectEdge& source = edgeList[i];
        PolyEdge& edge = edges[i];
        edge.faceCount = 0;
        edge.vert0 = source.point0;
        edge.vert1 = source.point1;
        edge.face0 = NoRecord;
        edge.face1 = NoRecord;
    }
    edgeList.Release();

    if (!triangles.Allocate(faceList.count)) {
        return OutOfMemoryMessage;
    }
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        const ObjectFace& face = faceList[i];
        PolyTriangle& triangle = triangles[i];
        triangle.mark = 0;
        triangle.part = 0;
        triangle.merged = false;
        triangle.edge0 = face.edge0;
        triangle.edge1 = face.edge1;
        triangle.edge2 = face.edge2;
        triangle.vert0 = edges[face.edge0].vert0;
        triangle.vert1 = edges[face.edge0].vert1;
        triangle.vert2 = edges[face.edge1].vert1;
        triangle.quadApex = NoRecord;
    }
    faceList.Release();

    for (std::int32_t i = 0; i < triangles.count; ++i) {
        const PolyTriangle& triangle = triangles[i];
        edges[triangle.edge0].AttachFace(i);
        edges[triangle.edge1].AttachFace(i);
        edges[triangle.edge2].AttachFace(i);
    }
    return nullptr;
}
