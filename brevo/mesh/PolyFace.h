#pragma once
// The triangle mesh of an object with its edge topology, and the repair stages that run on it:
// topology, closure, winding per connected part, direction per part, quad merging.

#include "brevo/frame/Object.h"
#include "brevo/mesh/PolyEdge.h"
#include "brevo/mesh/PolyTriangle.h"
#include "brevo/mesh/PolyVertex.h"
#include "brevo/support/RecordArray.h"

#include <cstdint>

// The one message of every stage that runs out of memory.
extern const char* const OutOfMemoryMessage;

enum class ClosureKind : std::int32_t {
    ClosedVolume = 0,
    OpenSurface = 1,
    Ambiguous = 2,
};

// What MergeFace did: the pairs merged, the ambiguous encounters, and a message when it ran out of
// memory (then the mesh is only partly merged and must not be written).
struct MergeOutcome {
    std::int32_t merged;
    std::int32_t ambiguous;
    const char* error;
};

class PolyFace : public Object {
public:
    PolyFace() = default;
    ~PolyFace() override;

    // The object's dump, then every vertex position.
    void Dump(std::int32_t level) const override;

    // Takes the reader's points, edges and faces over as the mesh records (the lists are left
    // empty) and links them: each edge learns the first two triangles that name it. Allocates
    // nothing, so it cannot fail.
    void BuildTopology();

    // Decided by the first edge not used by exactly two triangles.
    ClosureKind ClassifyClosure() const;

    // Numbers the connected parts and rewinds every triangle reached from a seed so that it runs
    // through the shared edge against the triangle that reached it. Prints "Aligning part %ld\r" per
    // part. None on success, else the message of the failure (a degenerate neighbour that cannot be
    // rewound, or a work stack that cannot grow); the mesh is then unusable.
    const char* AlignNormals();

    // Unit normal of every triangle from its current winding.
    void ComputeNormals();

    // ComputeNormals, then reverses every closed, consistently wound part whose signed volume is
    // positive, and every other part (or closed one of volume 0) whose folds point away from its
    // normals. One pass over the triangles grouped by part.
    void CheckDirections();
    // True when part p keeps its orientation, by the same rule, scanning every triangle.
    bool CheckPartDirection(std::int32_t p) const;
    // Reverses the winding and the normal of every triangle of part p.
    void FlipPart(std::int32_t p);

    // Joins neighbouring triangle pairs with agreeing normals into quads and prints
    // "Merged %ld faces,%ld were ambigous\n" (not on failure).
    MergeOutcome MergeFace();

    // The triangle's number: its position in `triangles`.
    std::int32_t PositionOf(const PolyTriangle& triangle) const {
        return static_cast<std::int32_t>(&triangle - triangles.items);
    }

    // The walks read only the triangles' marks; vertices and edges have none.
    void ClearTriangleMarks();

    std::int32_t surface = 1;     // surface number written after every polygon
    std::int32_t partCount = 0;   // connected parts found by AlignNormals
    std::int32_t firstPoint = 0;  // the written number of vertex 0: the points written before it
    RecordArray<PolyVertex> vertices;
    RecordArray<PolyEdge> edges;
    RecordArray<PolyTriangle> triangles;
};

// The signed fold of the neighbour across the triangle's side a-b, seen from the triangle's normal:
// positive when the neighbour bends towards the side the normal points to. 0 without a neighbour
// or when the neighbour has no apex.
float BendAcrossEdge(const PolyFace& mesh, const PolyTriangle& triangle, std::int32_t a, std::int32_t b);

// The apex of `neighbour` seen from `edge`: its offset from the edge line, at right angles to the
// edge. Zero when the neighbour has no apex or the edge has no length.
Vector ApexOffset(const PolyFace& mesh, const PolyEdge& edge, const PolyTriangle& neighbour);
