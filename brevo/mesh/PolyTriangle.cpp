#include "PolyTriangle.h"

namespace {

bool Joins(const PolyEdge* edge, const PolyVertex* a, const PolyVertex* b) {
    return (edge->vert0 == a && edge->vert1 == b) || (edge->vert0 == b && edge->vert1 == a);
}

}  // namespace

PolyEdge* PolyTriangle::FindEdge(const PolyVertex* a, const PolyVertex* b) const {
    for (PolyEdge* edge : {edge0, edge1, edge2}) {
        if (Joins(edge, a, b)) {
            return edge;
        }
    }
    return nullptr;
}

PolyVertex* PolyTriangle::ThirdVertex(const PolyVertex* a, const PolyVertex* b) const {
    for (PolyVertex* vertex : {vert0, vert1, vert2}) {
        if (vertex != a && vertex != b) {
            return vertex;
        }
    }
    return nullptr;
}

Neighbours PolyTriangle::FindNeighbours() const {
    const PolyEdge* sides[3] = {FindEdge(vert0, vert1), FindEdge(vert1, vert2), FindEdge(vert2, vert0)};
    Neighbours neighbours{nullptr, nullptr, nullptr};
    if (sides[0] == nullptr || sides[1] == nullptr || sides[2] == nullptr) {
        return neighbours;
    }
    for (int i = 0; i < 3; ++i) {
        neighbours[i] = sides[i]->OtherFace(this);
    }
    return neighbours;
}

Neighbours PolyTriangle::UnvisitedNeighbours() const {
    Neighbours neighbours = FindNeighbours();
    for (PolyTriangle*& neighbour : neighbours) {
        if (neighbour != nullptr && neighbour->mark != 0) {
            neighbour = nullptr;
        }
    }
    return neighbours;
}
