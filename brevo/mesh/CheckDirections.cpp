#include "brevo/mesh/PolyFace.h"

#include "brevo/support/ValueArray.h"

namespace {

// Adds the folds across the triangle's three sides to a part's sum, stored as a single each time.
void AddFolds(const PolyFace& mesh, const PolyTriangle& triangle, float& sum) {
    const float folds[3] = {BendAcrossEdge(mesh, triangle, triangle.vert0, triangle.vert1),
                            BendAcrossEdge(mesh, triangle, triangle.vert1, triangle.vert2),
                            BendAcrossEdge(mesh, triangle, triangle.vert2, triangle.vert0)};
    for (float fold : folds) {
        sum = AsSingle(static_cast<double>(sum) + fold);
    }
}

// A sum that is zero or not a number keeps the part.
bool KeepsOrientation(float sum) { return !(sum < 0.0f); }

// True when the triangle runs from a to b along one of its sides, in its current winding.
bool Runs(const PolyTriangle& triangle, std::int32_t a, std::int32_t b) {
    return (triangle.vert0 == a && triangle.vert1 == b) || (triangle.vert1 == a && triangle.vert2 == b) ||
           (triangle.vert2 == a && triangle.vert0 == b);
}

// +1 when the triangle runs the edge from its vert0 to its vert1 only, -1 when only the other way,
// 0 when it runs it in neither sense or in both.
int Sense(const PolyTriangle& triangle, const PolyEdge& edge) {
    const bool forward = Runs(triangle, edge.vert0, edge.vert1);
    const bool backward = Runs(triangle, edge.vert1, edge.vert0);
    return forward == backward ? 0 : (forward ? 1 : -1);
}

// The edge joins two different triangles of part p that run it in opposite senses.
bool JoinsOppositely(const PolyFace& mesh, std::int32_t edgeIndex, std::int32_t p) {
    const PolyEdge& edge = mesh.edges[edgeIndex];
    if (edge.faceCount != 2 || edge.face0 == edge.face1) {
        return false;
    }
    const PolyTriangle& first = mesh.triangles[edge.face0];
    const PolyTriangle& second = mesh.triangles[edge.face1];
    if (first.part != p || second.part != p) {
        return false;
    }
    const int sense = Sense(first, edge);
    return sense != 0 && sense == -Sense(second, edge);
}

// What the triangles of one part, taken in index order, tell of its shape: whether it is closed
// and consistently wound, and its signed volume, summed in double from the first triangle's vert0.
class PartShape {
public:
    PartShape(const PolyFace& mesh, std::int32_t part) : mesh(mesh), part(part) {}

    void Add(const PolyTriangle& t) {
        if (!closed) {
            return;  // the volume can decide nothing any more
        }
        if (origin == nullptr) {
            origin = &mesh.vertices[t.vert0];
        }
        closed = JoinsOppositely(mesh, t.edge0, part) && JoinsOppositely(mesh, t.edge1, part) &&
                 JoinsOppositely(mesh, t.edge2, part);
        if (!closed) {
            return;
        }
        const PolyVertex& v0 = mesh.vertices[t.vert0];
        const PolyVertex& v1 = mesh.vertices[t.vert1];
        const PolyVertex& v2 = mesh.vertices[t.vert2];
        const double ax = static_cast<double>(v0.x) - origin->x;
        const double ay = static_cast<double>(v0.y) - origin->y;
        const double az = static_cast<double>(v0.z) - origin->z;
        const double bx = static_cast<double>(v1.x) - origin->x;
        const double by = static_cast<double>(v1.y) - origin->y;
        const double bz = static_cast<double>(v1.z) - origin->z;
        const double cx = static_cast<double>(v2.x) - origin->x;
        const double cy = static_cast<double>(v2.y) - origin->y;
        const double cz = static_cast<double>(v2.z) - origin->z;
        volume = volume + (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx));
    }

    // A closed, consistently wound part with a volume of either sign is settled by it: its
    // normals must point into the solid, since the writer mirrors y. Otherwise (a volume of 0 or
    // not a number included) the folds decide.
    bool DecidedByVolume() const { return closed && (volume > 0.0 || volume < 0.0); }
    bool KeepsOrientation() const { return volume < 0.0; }

private:
    const PolyFace& mesh;
    std::int32_t part;
    const PolyVertex* origin = nullptr;
    bool closed = true;
    double volume = 0.0;
};

// Part p's decision from its triangles in index order, which `visitPart` hands to the function it
// is given: by the signed volume where that settles it, else by the sum of the folds.
template <typename VisitPart>
bool PartKeepsOrientation(const PolyFace& mesh, std::int32_t p, VisitPart visitPart) {
    PartShape shape(mesh, p);
    visitPart([&shape](const PolyTriangle& t) { shape.Add(t); });
    if (shape.DecidedByVolume()) {
        return shape.KeepsOrientation();
    }
    float sum = 0.0f;
    visitPart([&mesh, &sum](const PolyTriangle& t) { AddFolds(mesh, t, sum); });
    return KeepsOrientation(sum);
}

void Reverse(PolyTriangle& triangle) {
    const std::int32_t first = triangle.vert0;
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

Vector ApexOffset(const PolyFace& mesh, const PolyEdge& edge, const PolyTriangle& neighbour) {
    const std::int32_t apex = neighbour.ThirdVertex(edge.vert0, edge.vert1);
    if (apex == NoRecord) {
        return Vector{0.0f, 0.0f, 0.0f};
    }
    const Vector along = Unit(mesh.vertices[edge.vert1] - mesh.vertices[edge.vert0]);
    const Vector toApex = mesh.vertices[apex] - mesh.vertices[edge.vert0];
    return Cross(Cross(along, toApex), along);
}

float BendAcrossEdge(const PolyFace& mesh, const PolyTriangle& triangle, std::int32_t a, std::int32_t b) {
    const PolyEdge* edge = triangle.FindEdge(mesh, a, b);
    if (edge == nullptr) {
        return 0.0f;
    }
    const std::int32_t other = edge->OtherFace(mesh.PositionOf(triangle));
    if (other == NoRecord) {
        return 0.0f;
    }
    const PolyTriangle& neighbour = mesh.triangles[other];
    if (neighbour.ThirdVertex(edge->vert0, edge->vert1) == NoRecord) {
        return 0.0f;
    }
    return Dot(triangle.normal, ApexOffset(mesh, *edge, neighbour));
}

bool PolyFace::CheckPartDirection(std::int32_t p) const {
    return PartKeepsOrientation(*this, p, [this, p](auto&& visit) {
        for (std::int32_t i = 0; i < triangles.count; ++i) {
            if (triangles[i].part == p) {
                visit(triangles[i]);
            }
        }
    });
}

void PolyFace::FlipPart(std::int32_t p) {
    for (std::int32_t i = 0; i < triangles.count; ++i) {
        if (triangles[i].part == p) {
            Reverse(triangles[i]);
        }
    }
}

// Parts are settled in increasing order, each after the earlier ones were flipped: a neighbour in
// an earlier part may be measured by the folds, so the order of the steps is kept exactly. A
// part's closure and volume depend on its own triangles only.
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
        const bool keeps = PartKeepsOrientation(*this, p, [&groups, p](auto&& visit) {
            for (PolyTriangle* const* t = groups.Begin(p); t != groups.End(p); ++t) {
                visit(**t);
            }
        });
        if (!keeps) {
            for (PolyTriangle* const* t = groups.Begin(p); t != groups.End(p); ++t) {
                Reverse(**t);
            }
        }
    }
}
