/*
 * Answers a triangle's questions about its surroundings: which of its edges joins two vertices,
 * which vertex is left over, which triangles lie across its sides. FindNeighbours matches sides to
 * edges by their end points, since rewinding changes the vertex order but not the edge order, then
 * asks each edge for its other triangle. UnvisitedNeighbours filters that answer by mark.
 */
#include "brevo/mesh/PolyTriangle.h"

#include "brevo/mesh/PolyFace.h"

namespace {

bool Joins(const PolyEdge& edge, std::int32_t a, std::int32_t b) {
    return (edge.vert0 == a && edge.vert1 == b) || (edge.vert0 == b && edge.vert1 == a);
}

}  // namespace

PolyEdge* PolyTriangle::FindEdge(const PolyFace& mesh, std::int32_t a, std::int32_t b) const {
    for (std::int32_t edge : {edge0, edge1, edge2}) {
        if (Joins(mesh.edges[edge], a, b)) {
            return &mesh.edges[edge];
        }
    }
    return nullptr;
}

std::int32_t PolyTriangle::ThirdVertex(std::int32_t a, std::int32_t b) const {
    // In a triangle (0, 1, 0) asked with 0 and 1, no vertex is left over and the loop falls
    // through to NoRecord.
    for (std::int32_t vertex : {vert0, vert1, vert2}) {
        if (vertex != a && vertex != b) {
            return vertex;
        }
    }
    return NoRecord;
}

// FindEdge for each side, with the triangle's three edge records looked up once.
Neighbours PolyTriangle::FindNeighbours(const PolyFace& mesh) const {
    const PolyEdge* const own[3] = {&mesh.edges[edge0], &mesh.edges[edge1], &mesh.edges[edge2]};
    auto side = [&own](std::int32_t a, std::int32_t b) -> const PolyEdge* {
        for (const PolyEdge* edge : own) {
            if (Joins(*edge, a, b)) {
                return edge;
            }
        }
        return nullptr;
    };
    const PolyEdge* sides[3] = {side(vert0, vert1), side(vert1, vert2), side(vert2, vert0)};
    Neighbours neighbours{nullptr, nullptr, nullptr};
    if (sides[0] == nullptr || sides[1] == nullptr || sides[2] == nullptr) {
        return neighbours;
    }
    const std::int32_t self = mesh.PositionOf(*this);
    for (int i = 0; i < 3; ++i) {
        // An edge keeps two triangles, so a third one naming it gets NoRecord and sees nobody
        // here, while the first two still see each other.
        const std::int32_t other = sides[i]->OtherFace(self);
        neighbours[i] = other == NoRecord ? nullptr : &mesh.triangles[other];
    }
    return neighbours;
}

Neighbours PolyTriangle::UnvisitedNeighbours(const PolyFace& mesh) const {
    Neighbours neighbours = FindNeighbours(mesh);
    for (PolyTriangle*& neighbour : neighbours) {
        if (neighbour != nullptr && neighbour->mark != 0) {
            neighbour = nullptr;
        }
    }
    return neighbours;
}
