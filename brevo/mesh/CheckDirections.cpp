#include "PolyFace.h"

#include "ValueArray.h"

namespace {

// Adds the folds across the triangle's three sides to a part's sum, stored as a single each time.
void AddFolds(const PolyTriangle& triangle, float& sum) {
    const float folds[3] = {BendAcrossEdge(triangle, triangle.vert0, triangle.vert1),
                            BendAcrossEdge(triangle, triangle.vert1, triangle.vert2),
                            BendAcrossEdge(triangle, triangle.vert2, triangle.vert0)};
    for (float fold : folds) {
        sum = AsSingle(static_cast<double>(sum) + fold);
    }
}

// A sum that is zero or not a number keeps the part.
bool KeepsOrientation(float sum) {
    return !(sum < 0.0f);
}

void Reverse(PolyTriangle& triangle) {
    PolyVertex* first = triangle.vert0;
    triangle.vert0 = triangle.vert2;
    triangle.vert2 = first;
    triangle.normal = Vector{-triangle.normal.x, -triangle.normal.y, -triangle.normal.z};
}

bool InPart(const PolyTriangle& triangle, std::int32_t partCount) {
    return triangle.part >= 0 && triangle.part < partCount;
}

// The triangles of every part, each part's in index order: a counting sort by part number, so that
// checking all parts costs one pass instead of one pass per part.
class PartGroups {
public:
    bool Build(const RecordArray<PolyTriangle>& triangles, std::int32_t partCount) {
        if (!ends.Extend(partCount) || !members.Extend(triangles.count)) {
            return false;
        }
        for (std::int32_t p = 0; p < partCount; ++p) {
            ends.items[p] = 0;
        }
        for (std::int32_t i = 0; i < triangles.count; ++i) {
            if (InPart(triangles[i], partCount)) {
                ++ends.items[triangles[i].part];
            }
        }
        std::int32_t begin = 0;
        for (std::int32_t p = 0; p < partCount; ++p) {
            const std::int32_t size = ends.items[p];
            ends.items[p] = begin;
            begin += size;
        }
        // Each part's entry runs from its first slot to one past its last.
        for (std::int32_t i = 0; i < triangles.count; ++i) {
            if (InPart(triangles[i], partCount)) {
                members.items[ends.items[triangles[i].part]++] = &triangles[i];
            }
        }
        return true;
    }

    PolyTriangle* const* Begin(std::int32_t p) const { return members.items + (p == 0 ? 0 : ends.items[p - 1]); }
    PolyTriangle* const* End(std::int32_t p) const { return members.items + ends.items[p]; }

private:
    ValueArray<std::int32_t> ends;  // one past the last member of each part
    ValueArray<PolyTriangle*> members;
};

}  // namespace

Vector ApexOffset(const PolyEdge& edge, const PolyTriangle& neighbour) {
    const PolyVertex* apex = neighbour.ThirdVertex(edge.vert0, edge.vert1);
    if (apex == nullptr) {
        return Vector{0.0f, 0.0f, 0.0f};
    }
    const Vector along = Unit(*edge.vert1 - *edge.vert0);
    const Vector toApex = *apex - *edge.vert0;
    return Cross(Cross(along, toApex), along);
}

float BendAcrossEdge(const PolyTriangle& triangle, const PolyVertex* a, const PolyVertex* b) {
    const PolyEdge* edge = triangle.FindEdge(a, b);
    if (edge == nullptr) {
        return 0.0f;
    }
    const PolyTriangle* neighbour = edge->OtherFace(&triangle);
    if (neighbour == nullptr || neighbour->ThirdVertex(edge->vert0, edge->vert1) == nullptr) {
        return 0.0f;
    }
    return Dot(triangle.normal, ApexOffset(*edge, *neighbour));
}

bool PolyFace::CheckPartDirection(std::int32_t p) const {
    float sum = 0.0f;
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        if (triangles[i].part == p) {
            AddFolds(triangles[i], sum);
        }
    }
    return KeepsOrientation(sum);
}

void PolyFace::FlipPart(std::int32_t p) {
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        if (triangles[i].part == p) {
            Reverse(triangles[i]);
        }
    }
}

// Parts are settled in increasing order, each after the earlier ones were flipped: a neighbour in
// an earlier part may be measured, so the order of the steps is kept exactly.
void PolyFace::CheckDirections() {
    ComputeNormals();
    PartGroups groups;
    if (!groups.Build(triangles, partCount)) {
        // No room for the grouping: the same steps, scanning the whole list for each part.
        for (std::int32_t p = 0; p < partCount; ++p) {
            if (!CheckPartDirection(p)) {
                FlipPart(p);
            }
        }
        return;
    }
    for (std::int32_t p = 0; p < partCount; ++p) {
        float sum = 0.0f;
        for (PolyTriangle* const* t = groups.Begin(p); t != groups.End(p); ++t) {
            AddFolds(**t, sum);
        }
        if (!KeepsOrientation(sum)) {
            for (PolyTriangle* const* t = groups.Begin(p); t != groups.End(p); ++t) {
                Reverse(**t);
            }
        }
    }
}
