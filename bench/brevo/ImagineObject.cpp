/*
 * Derives an edge list from the triangles' sides by giving each new side the next number, then
 * nests the lists in chunks.
 */
#include "bench/brevo/ImagineObject.h"

#include <unordered_map>

namespace {

std::uint64_t SideKey(std::uint32_t a, std::uint32_t b) {
    // The smaller number goes in the high half, so (7, 2) and (2, 7) give one key.
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

}  // namespace

ImagineLists ImagineListsOf(const Shape& shape) {
    ImagineLists lists;
    lists.points = shape.points;
    std::unordered_map<std::uint64_t, std::uint32_t> edgeOfSide;
    auto edgeFor = [&](std::uint32_t a, std::uint32_t b) {
        // emplace keeps an existing entry, so the list's size becomes a number only for a new
        // side, which must then be appended at once. Triangles (0, 1, 2) and (0, 2, 3) give five
        // edges and the faces {0, 1, 2} and {2, 3, 4}.
        const auto found = edgeOfSide.emplace(SideKey(a, b), static_cast<std::uint32_t>(lists.edges.size()));
        if (found.second) {
            lists.edges.push_back({a, b});
        }
        return found.first->second;
    };
    for (const ShapeTriangle& t : shape.triangles) {
        const std::uint32_t e0 = edgeFor(t[0], t[1]);
        const std::uint32_t e1 = edgeFor(t[1], t[2]);
        const std::uint32_t e2 = edgeFor(t[2], t[0]);
        lists.faces.push_back({e0, e1, e2});
    }
    return lists;
}

std::string TdddFile(const ImagineLists& lists, const std::string& name) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.Begin("DESC");
    b.Name(name);
    b.Points(lists.points);
    b.Edges(lists.edges);
    b.Faces(lists.faces);
    b.End();
    b.Begin("TOBJ").End();
    b.End();
    b.End();
    return b.Bytes();
}
