/*
 * Builds three small objects as TDDD file bytes from literal tables. Edges are pairs of point
 * indexes and faces are triples of edge indexes, so reordering points or edges means renumbering
 * whatever refers to them. Description() wraps the tables in chunks, and SampleObjects() pairs
 * each result with its file name.
 */
#include "tools/brevo_samples/SampleObjects.h"

#include "brevo/testing/TdddBuilder.h"

namespace {

std::string Description(const std::string& name, const std::vector<FilePoint>& points,
                        const std::vector<FileEdge>& edges, const std::vector<FileFace>& faces) {
    TdddBuilder file;
    file.BeginTddd();
    // Chunk names have four characters, hence the trailing space. DESC and the empty TOBJ are
    // siblings inside this chunk, and each Begin needs its own End.
    file.Begin("OBJ ");
    file.Begin("DESC");
    file.Name(name).Points(points).Edges(edges).Faces(faces);
    file.End();
    file.Begin("TOBJ").End();
    file.End();
    file.End();
    return file.Bytes();
}

}  // namespace

std::string CubeObject() {
    // Point i has x from bit 0, y from bit 1 and z from bit 2 (-1 or 1). Each face names its edges
    // in the order of its sides, wound counter-clockwise seen from outside.
    std::vector<FilePoint> points;
    // For example, i = 5 is binary 101 and gives (1, -1, 1).
    for (int i = 0; i < 8; ++i) {
        points.push_back({(i & 1) ? 1.0 : -1.0, (i & 2) ? 1.0 : -1.0, (i & 4) ? 1.0 : -1.0});
    }
    // The 18 edges are the cube's 12 and one diagonal on each of its 6 sides. Each is used by
    // exactly two faces, which closes the surface. Face {0, 1, 2} runs along 0-2, 2-3 and 3-0,
    // half of the side at z = -1.
    return Description("Cube", points,
                       {{0, 2},
                        {2, 3},
                        {3, 0},
                        {3, 1},
                        {1, 0},
                        {4, 5},
                        {5, 7},
                        {7, 4},
                        {7, 6},
                        {6, 4},
                        {1, 5},
                        {5, 0},
                        {4, 0},
                        {2, 6},
                        {7, 2},
                        {7, 3},
                        {6, 0},
                        {7, 1}},
                       {{0, 1, 2},
                        {2, 3, 4},
                        {5, 6, 7},
                        {7, 8, 9},
                        {4, 10, 11},
                        {11, 5, 12},
                        {13, 8, 14},
                        {14, 15, 1},
                        {12, 9, 16},
                        {16, 13, 0},
                        {3, 15, 17},
                        {17, 6, 10}});
}

std::string FanObject() {
    // The first face is the triangle 0, 2, 3. Its edges 0 and 2 are shared with the two outer
    // faces; the other five edges belong to one face each, which leaves the fan open.
    return Description("Fan", {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {-2, 0, 0}},
                       {{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 2}, {3, 4}, {4, 0}}, {{0, 1, 2}, {3, 4, 0}, {2, 5, 6}});
}

std::string TwoPartsObject() {
    // The second tetrahedron repeats the first, moved by 3 along x: its point indexes are 4 higher
    // and its edge indexes 6 higher. No edge joins the two, which is what makes them separate
    // parts.
    return Description("TwoParts",
                       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}, {3, 0, 1}},
                       {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}, {4, 5}, {5, 6}, {6, 4}, {4, 7}, {5, 7}, {6, 7}},
                       {{0, 1, 2}, {0, 4, 3}, {1, 5, 4}, {2, 3, 5}, {6, 7, 8}, {6, 10, 9}, {7, 11, 10}, {8, 9, 11}});
}

std::vector<SampleObject> SampleObjects() {
    return {{"cube.iob", CubeObject()}, {"fan.iob", FanObject()}, {"two-parts.iob", TwoPartsObject()}};
}
