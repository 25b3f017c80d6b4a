#include "brevo/mesh/PolyFace.h"

#include "brevo/support/Stack.h"
#include "brevo/support/Text.h"

namespace {

const char* const DegenerateAcrossSide[3] = {
    "PolyFace::AlignNormals / Interal Error 2",
    "PolyFace::AlignNormals / Interal Error 3",
    "PolyFace::AlignNormals / Interal Error 4",
};

}  // namespace

// Depth-first walk per part. A triangle is marked when pushed, so only the triangle that reaches it
// first rewinds it: apex first, then the shared side in the reverse of the reacher's direction.
const char* PolyFace::AlignNormals() {
    std::int32_t part = 0;
    ClearTriangleMarks();

    // Every walk ends with the stack empty, so one stack serves all seeds.
    Stack<PolyTriangle*> stack;
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        PolyTriangle& seed = triangles[i];
        if (seed.mark != 0) {
            continue;
        }
        if (!stack.Push(&seed)) {
            return OutOfMemoryMessage;
        }
        PrintNumbered("Aligning part ", static_cast<long>(part), "\r");
        while (!stack.IsEmpty()) {
            PolyTriangle* reacher = stack.Pop();
            reacher->mark = 1;
            reacher->part = part;
            const Neighbours neighbours = reacher->UnvisitedNeighbours(*this);
            const std::int32_t corners[3] = {reacher->vert0, reacher->vert1, reacher->vert2};
            for (int side = 0; side < 3; ++side) {
                PolyTriangle* neighbour = neighbours[side];
                if (neighbour == nullptr) {
                    continue;
                }
                const std::int32_t from = corners[side];
                const std::int32_t to = corners[(side + 1) % 3];
                const std::int32_t apex = neighbour->ThirdVertex(from, to);
                if (apex == NoRecord) {
                    return DegenerateAcrossSide[side];
                }
                neighbour->vert0 = apex;
                neighbour->vert1 = to;
                neighbour->vert2 = from;
            }
            for (PolyTriangle* neighbour : neighbours) {
                if (neighbour == nullptr) {
                    continue;
                }
                if (!stack.Push(neighbour)) {
                    return OutOfMemoryMessage;
                }
                neighbour->mark = 1;
            }
        }
        ++part;
    }
    partCount = part;
    return nullptr;
}
