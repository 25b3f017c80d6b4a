/*
 * Writes whole TDDD chunks on top of IffBuilder: each helper opens a chunk, appends its body and
 * closes it, so the calls can be chained or nested in an open chunk. BeginTddd alone leaves its
 * FORM open, and the caller has to end it. The helpers return the derived type so that a chain
 * keeps access to them.
 */
#include "brevo/testing/TdddBuilder.h"

#include <initializer_list>

TdddBuilder& TdddBuilder::BeginTddd() {
    BeginForm("TDDD");
    return *this;
}

TdddBuilder& TdddBuilder::Name(const std::string& bytes) {
    Begin("NAME");
    Text(bytes);
    End();
    return *this;
}

TdddBuilder& TdddBuilder::Posi(double x, double y, double z) {
    Begin("POSI");
    Vector(x, y, z);
    End();
    return *this;
}

TdddBuilder& TdddBuilder::AxisChunk(const FilePoint& x, const FilePoint& y, const FilePoint& z) {
    Begin("AXIS");
    for (const FilePoint* row : {&x, &y, &z}) {
        Vector((*row)[0], (*row)[1], (*row)[2]);
    }
    End();
    return *this;
}

TdddBuilder& TdddBuilder::Points(const std::vector<FilePoint>& points) {
    Begin("PNTS");
    // The count field has 16 bits, so U2 would store 65536 points as 0.
    U2(static_cast<std::uint32_t>(points.size()));
    for (const FilePoint& p : points) {
        Vector(p[0], p[1], p[2]);
    }
    End();
    return *this;
}

TdddBuilder& TdddBuilder::Edges(const std::vector<FileEdge>& edges) {
    Begin("EDGE");
    U2(static_cast<std::uint32_t>(edges.size()));
    for (const FileEdge& e : edges) {
        U2(e[0]);
        U2(e[1]);
    }
    End();
    return *this;
}

TdddBuilder& TdddBuilder::Faces(const std::vector<FileFace>& faces) {
    Begin("FACE");
    U2(static_cast<std::uint32_t>(faces.size()));
    for (const FileFace& f : faces) {
        U2(f[0]);
        U2(f[1]);
        U2(f[2]);
    }
    End();
    return *this;
}

TdddBuilder& TdddBuilder::Colours(const char* id, const std::vector<FileColour>& colours) {
    Begin(id);
    U2(static_cast<std::uint32_t>(colours.size()));
    for (const FileColour& c : colours) {
        U1(c[0]);
        U1(c[1]);
        U1(c[2]);
    }
    End();
    return *this;
}

TdddBuilder& TdddBuilder::TetrahedronDesc(const std::string& name) {
    Begin("DESC");
    Name(name);
    Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    Edges({{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}});
    // Faces list edge numbers, not points: {0, 4, 3} names the edges 0-1, 1-3 and 0-3, which bound
    // the triangle 0, 1, 3.
    Faces({{0, 1, 2}, {0, 4, 3}, {1, 5, 4}, {2, 3, 5}});
    End();
    return *this;
}
