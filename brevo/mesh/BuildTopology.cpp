#include "brevo/mesh/PolyFace.h"

// The reader's lists are the mesh's records in part, so the mesh takes them over and fills in the
// rest where they lie: no copy, and no second set of records beside the first. The reader has
// checked every index and chained every face's edges, so a face's corners are the two points of its
// first edge and the second point of its second edge.
void PolyFace::BuildTopology() {
    surface = 1;
    partCount = 0;

    vertices.TakeOver(pointList);

    edges.TakeOver(edgeList);
    for (std::int32_t i = 0; i < edges.count; ++i) {
        PolyEdge& edge = edges[i];
        edge.faceCount = 0;
        edge.face0 = NoRecord;
        edge.face1 = NoRecord;
    }

    triangles.TakeOver(faceList);
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        PolyTriangle& triangle = triangles[i];
        triangle.mark = 0;
        triangle.part = 0;
        triangle.merged = false;
        triangle.vert0 = edges[triangle.edge0].vert0;
        triangle.vert1 = edges[triangle.edge0].vert1;
        triangle.vert2 = edges[triangle.edge1].vert1;
        triangle.quadApex = NoRecord;
    }
    // Colours are the reader's: no stage reads them.
    colours.Release();
    reflects.Release();
    transmits.Release();

    for (std::int32_t i = 0; i < triangles.count; ++i) {
        const PolyTriangle& triangle = triangles[i];
        edges[triangle.edge0].AttachFace(i);
        edges[triangle.edge1].AttachFace(i);
        edges[triangle.edge2].AttachFace(i);
    }
}
