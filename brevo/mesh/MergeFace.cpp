#include "brevo/mesh/PolyFace.h"

#include "brevo/support/Stack.h"
#include "brevo/support/Text.h"

namespace {

// Normals this close (an angle below about 0.81 degrees) count as one plane. The float dot product
// is compared with the double, so the float nearest to 0.9999, just below it, does not qualify.
constexpr double CoplanarDot = 0.9999;

bool Qualifies(const PolyTriangle& triangle, const PolyTriangle* neighbour) {
    return neighbour != nullptr && triangle.mark == 0 &&
           static_cast<double>(Dot(triangle.normal, neighbour->normal)) >= CoplanarDot;
}

}  // namespace

// Depth-first walk from every unmarked seed. A triangle is marked when it is taken and handled, not
// when pushed; one with two or more candidates is ambiguous and ends the walk there.
MergeOutcome PolyFace::MergeFace() {
    MergeOutcome outcome{0, 0, nullptr};
    ClearTriangleMarks();

    // Every walk ends with the stack empty, so one stack serves all seeds.
    Stack<PolyTriangle*> stack;
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        if (triangles[i].mark != 0) {
            continue;
        }
        if (!stack.Push(&triangles[i])) {
            outcome.error = OutOfMemoryMessage;
            return outcome;
        }
        while (!stack.IsEmpty()) {
            PolyTriangle* triangle = stack.Pop();
            const Neighbours neighbours = triangle->UnvisitedNeighbours(*this);
            int candidates = 0;
            int side = -1;
            for (int k = 0; k < 3; ++k) {
                if (Qualifies(*triangle, neighbours[k])) {
                    ++candidates;
                    if (side < 0) {
                        side = k;
                    }
                }
            }
            if (candidates >= 2) {
                ++outcome.ambiguous;
                continue;
            }
            if (candidates == 1) {
                PolyTriangle* absorbed = neighbours[side];
                triangle->AbsorbAcross(side,
                                       absorbed->ThirdVertex(triangle->Vertex(side), triangle->Vertex((side + 1) % 3)));
                ++outcome.merged;
                absorbed->mark = 1;
                absorbed->merged = true;
            }
            triangle->mark = 1;
            for (PolyTriangle* neighbour : neighbours) {
                if (neighbour != nullptr && !stack.Push(neighbour)) {
                    outcome.error = OutOfMemoryMessage;
                    return outcome;
                }
            }
        }
    }
    Printf("Merged %ld faces,%ld were ambigous\n", static_cast<long>(outcome.merged),
           static_cast<long>(outcome.ambiguous));
    return outcome;
}
