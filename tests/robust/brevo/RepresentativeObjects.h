#pragma once
// Imagine object files that together make a conversion take every allocation path: nesting and a
// replaced top-level object in the reader, stacks that grow past their first slots in the mesh
// walks, quads in the merge.

#include <string>
#include <vector>

struct RepresentativeObject {
    const char* what;
    std::string bytes;
};

// A discarded top-level tetrahedron, then a tetrahedron holding a nested one that holds a third,
// empty object: only the second top-level object is converted.
std::string NestedObjects();

// A flat square grid of `side` × `side` cells, two triangles each, named "Grid": every cell merges
// into a quad, and the walks' stacks grow several times.
std::string GridObject(int side);

// Nested objects, the sample cube (closed, six quads) and a 10 × 10 grid.
std::vector<RepresentativeObject> RepresentativeObjects();
