/*
 * Builds whole object files in memory, each through a TdddBuilder local to its function. Chunks
 * nest by Begin and End, so the description closes before OBJ and OBJ before the form, and Bytes
 * is taken last. The hierarchy of objects is separate from that: it follows from the order of DESC
 * and TOBJ chunks inside OBJ.
 */
#include "tests/robust/brevo/RepresentativeObjects.h"

#include "tools/brevo_samples/SampleObjects.h"
#include "brevo/testing/TdddBuilder.h"

std::string NestedObjects() {
    TdddBuilder file;
    file.BeginTddd();
    file.Begin("OBJ ");
    file.TetrahedronDesc("Discarded");
    file.Begin("TOBJ").End();
    file.End();
    file.Begin("OBJ ");
    file.TetrahedronDesc("Outer");
    file.TetrahedronDesc("Inner");
    file.Begin("DESC");
    file.Name("Innermost");
    file.End();
    // The three descriptions above are still open as objects although their chunks have ended; one
    // TOBJ closes each, from Innermost out to Outer.
    for (int level = 0; level < 3; ++level) {
        file.Begin("TOBJ").End();
    }
    file.End();
    file.End();
    return file.Bytes();
}

std::string GridObject(int side) {
    // Point (column, row) is number row * (side + 1) + column. Each cell has its two sides along
    // the bottom and the left, one diagonal, and shares the top and right with its neighbours.
    const int columns = side + 1;
    std::vector<FilePoint> points;
    for (int row = 0; row <= side; ++row) {
        for (int column = 0; column <= side; ++column) {
            points.push_back({static_cast<double>(column), static_cast<double>(row), 0.0});
        }
    }
    std::vector<FileEdge> edges;
    auto edge = [&edges](int from, int to) {
        edges.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to)});
        return static_cast<std::uint32_t>(edges.size() - 1);
    };
    // horizontal[row][column] and vertical[row][column] name the edge leaving that point.
    std::vector<std::vector<std::uint32_t>> horizontal(columns, std::vector<std::uint32_t>(columns));
    // Entries with no edge, the last column of horizontal and the last row of vertical, stay 0 and
    // are not looked up below.
    std::vector<std::vector<std::uint32_t>> vertical(columns, std::vector<std::uint32_t>(columns));
    for (int row = 0; row <= side; ++row) {
        for (int column = 0; column <= side; ++column) {
            const int p = row * columns + column;
            if (column < side) {
                horizontal[row][column] = edge(p, p + 1);
            }
            if (row < side) {
                vertical[row][column] = edge(p, p + columns);
            }
        }
    }
    // A second pass, because a cell also names edges leaving the points to its right and above.
    std::vector<FileFace> faces;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int p = row * columns + column;
            // Added once and named by both triangles, so they share an edge. With side 10, the
            // first pass makes edges 0 to 219; the first cell's diagonal is edge 220, from point 1
            // to point 11, and its faces are {0, 220, 1} and {220, 3, 21}.
            const std::uint32_t diagonal = edge(p + 1, p + columns);
            faces.push_back({horizontal[row][column], diagonal, vertical[row][column]});
            faces.push_back({diagonal, vertical[row][column + 1], horizontal[row + 1][column]});
        }
    }
    TdddBuilder file;
    file.BeginTddd();
    file.Begin("OBJ ");
    file.Begin("DESC");
    file.Name("Grid").Points(points).Edges(edges).Faces(faces);
    file.End();
    file.Begin("TOBJ").End();
    file.End();
    file.End();
    return file.Bytes();
}

std::vector<RepresentativeObject> RepresentativeObjects() {
    return {{"Nested", NestedObjects()}, {"Cube", CubeObject()}, {"Grid", GridObject(10)}};
}
