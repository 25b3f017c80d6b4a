#include "brevo/export/tests/SceneFixtures.h"

// One DESC of triangles given by point numbers; the edges are each triangle's sides, shared where
// two triangles meet, named in the order they first appear, so the reader has to chain every face.
void Desc(TdddBuilder& file, const std::string& name, const std::vector<FilePoint>& points, const Triangles& triangles,
          const std::vector<FileColour>& colours) {
    std::vector<FileEdge> edges;
    std::vector<FileFace> faces;
    auto edgeOf = [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t e = 0; e < edges.size(); ++e) {
            if ((edges[e][0] == a && edges[e][1] == b) || (edges[e][0] == b && edges[e][1] == a)) {
                return static_cast<std::uint32_t>(e);
            }
        }
        edges.push_back({a, b});
        return static_cast<std::uint32_t>(edges.size() - 1);
    };
    for (const auto& t : triangles) {
        // Named out of chain order on purpose: the second side first.
        faces.push_back({edgeOf(t[1], t[2]), edgeOf(t[0], t[1]), edgeOf(t[2], t[0])});
    }
    file.Begin("DESC");
    file.Name(name);
    file.Points(points).Edges(edges).Faces(faces);
    if (!colours.empty()) {
        file.Colours("CLST", colours);
    }
    file.End();
}

std::string OneObjectFile(const std::string& name, const std::vector<FilePoint>& points, const Triangles& triangles,
                          const std::vector<FileColour>& colours) {
    TdddBuilder file;
    file.BeginTddd().Begin("OBJ ");
    Desc(file, name, points, triangles, colours);
    file.Begin("TOBJ").End();
    return file.End().End().Bytes();
}
