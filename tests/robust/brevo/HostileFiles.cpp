#include "tests/robust/brevo/HostileFiles.h"

#include "brevo/testing/TdddBuilder.h"

#include <cstdint>
#include <functional>

namespace {

using Body = std::function<void(TdddBuilder&)>;

const std::vector<FilePoint> tetrahedronPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<FileEdge> tetrahedronEdges = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
const std::vector<FileFace> tetrahedronFaces = {{0, 1, 2}, {0, 4, 3}, {1, 5, 4}, {2, 3, 5}};

void Tetrahedron(TdddBuilder& file) { file.Points(tetrahedronPoints).Edges(tetrahedronEdges).Faces(tetrahedronFaces); }

// The tetrahedron with its PNTS chunk claiming `size` bytes instead of its own.
void TetrahedronWithPointChunkSize(TdddBuilder& file, uint32_t size) {
    file.Begin("PNTS").U2(4);
    for (const FilePoint& p : tetrahedronPoints) {
        file.Vector(p[0], p[1], p[2]);
    }
    file.EndWithSize(size);
    file.Edges(tetrahedronEdges).Faces(tetrahedronFaces);
}

// FORM TDDD, OBJ, then whatever `objBody` writes.
std::string InObj(const Body& objBody) {
    TdddBuilder file;
    file.BeginTddd();
    file.Begin("OBJ ");
    objBody(file);
    file.End();
    file.End();
    return file.Bytes();
}

// One description named `name` with `descBody` as its sub-chunks.
std::string InDesc(const char* name, const Body& descBody) {
    return InObj([&](TdddBuilder& file) {
        file.Begin("DESC");
        file.Name(name);
        descBody(file);
        file.End();
        file.Begin("TOBJ").End();
    });
}

// An honest file whose last chunk, `id`, holds `count` records, cut right after the count.
std::string EndsAfterCount(const char* name, const char* id, std::uint32_t count, std::size_t recordSize,
                           const Body& before) {
    TdddBuilder file;
    file.BeginTddd();
    file.Begin("OBJ ");
    file.Begin("DESC");
    file.Name(name);
    before(file);
    file.Begin(id).U2(count);
    const std::size_t cut = file.Bytes().size();
    file.Text(std::string(count * recordSize, '\0'));
    file.End().End();
    file.Begin("TOBJ").End();
    file.End().End();
    return file.Truncate(cut).Bytes();
}

// Points 32766 to 65534 of the largest point list carry a strip of 32767 triangles whose 65535
// edges are the largest edge list: the last point and the last edge are both used.
std::string EveryIndexAtItsLimit() {
    constexpr std::uint32_t first = 65535 - 32769;
    std::vector<FilePoint> points(65535, FilePoint{0, 0, 0});
    for (std::uint32_t i = 0; i < 32769; ++i) {
        points[first + i] = {static_cast<double>(i / 2), static_cast<double>(i % 2), 0};
    }
    // Triangle k has the strip's points k, k + 1 and k + 2: edge 2k + 1 runs from its second point to
    // its third, edge 2k + 2 from its third back to its first; its first side is edge 0 for k = 0,
    // else the previous triangle's edge 2k - 1.
    std::vector<FileEdge> edges = {{first, first + 1}};
    std::vector<FileFace> faces;
    for (std::uint32_t k = 0; k < 32767; ++k) {
        edges.push_back({first + k + 1, first + k + 2});
        edges.push_back({first + k + 2, first + k});
        faces.push_back({k == 0 ? 0 : 2 * k - 1, 2 * k + 1, 2 * k + 2});
    }
    return InDesc("Limits", [&](TdddBuilder& file) { file.Points(points).Edges(edges).Faces(faces); });
}

std::string NestedDescriptions(int depth) {
    return InObj([depth](TdddBuilder& file) {
        file.Begin("DESC");
        file.Name("Deep");
        Tetrahedron(file);
        file.End();
        for (int level = 1; level < depth; ++level) {
            file.Begin("DESC").End();
        }
    });
}

const char* const bad = "Error: Bad file\n";

}  // namespace

std::vector<HostileFile> HostileFiles() {
    const std::string ok;
    const std::string longName(40, 'N');
    return {
        // Counts with nothing behind them: every missing byte reads as 0xFF.
        {"PointCountOf65535EndsEarly", EndsAfterCount("Points", "PNTS", 65535, 12, [](TdddBuilder&) {}), 0, ok,
         "Points", 65535, 0},
        {"EdgeCountOf65535EndsEarly",
         EndsAfterCount("Edges", "EDGE", 65535, 4, [](TdddBuilder& file) { file.Points(tetrahedronPoints); }), 1,
         "Error: Edge 0 names point 65535, but the object has 4 points\n", ok, 0, 0},
        {"FaceCountOf65535EndsEarly",
         EndsAfterCount("Faces", "FACE", 65535, 6,
                        [](TdddBuilder& file) { file.Points(tetrahedronPoints).Edges(tetrahedronEdges); }),
         1, "Error: Face 0 names edge 65535, but the object has 6 edges\n", ok, 0, 0},
        {"ColourListEndsEarly", EndsAfterCount("Colours", "CLST", 4, 3, Tetrahedron), 0, ok, "Colours", 4, 4},

        {"ChunkReadPastTheEndOfTheFileInALargeDescription",
         [] {
             TdddBuilder file;
             file.BeginTddd().Begin("OBJ ").Begin("DESC");
             file.Name("Reread");
             file.Points(tetrahedronPoints);
             file.Begin("EDGE").U2(6).EndWithSize(2);
             file.EndWithSize(0x7FFFFFF0);
             return file.End().End().Bytes();
         }(),
         1, "Error: Edge 0 names point 65535, but the object has 4 points\n", ok, 0, 0},

        // Sizes that lie.
        {"ChunkLargerThanItsParent",
         InDesc("Big", [](TdddBuilder& file) { TetrahedronWithPointChunkSize(file, 0x100000); }), 0, ok, "Big", 4, 0},
        {"DescriptionLargerThanItsObjChunk", InObj([](TdddBuilder& file) {
             file.Begin("DESC");
             file.Name("Spill");
             Tetrahedron(file);
             file.EndWithSize(0x7FFFFFF0);
             file.Begin("TOBJ").End();
         }),
         0, ok, "Spill", 4, 4},
        {"FormSizeWithItsTopBitSet",
         [] {
             TdddBuilder file;
             file.BeginTddd().Begin("OBJ ").Begin("DESC");
             file.Name("Huge");
             Tetrahedron(file);
             file.End().Begin("TOBJ").End().End();
             return file.EndWithSize(0xFFFFFFFF).Bytes();
         }(),
         0, ok, "Huge", 4, 4},
        {"SubChunkSizeThatLooksNegative",
         InDesc("Minus",
                [](TdddBuilder& file) {
                    file.Begin("JUNK").U4(0).EndWithSize(0xFFFFFFF0);
                    Tetrahedron(file);
                }),
         0, ok, "Minus", 0, 0},
        {"PointChunkSizeThatLooksNegative",
         InDesc("Minus", [](TdddBuilder& file) { TetrahedronWithPointChunkSize(file, 0x80000000); }), 0, ok, "Minus", 4,
         0},
        {"OddChunkWithoutItsPadByte",
         InDesc("Odd",
                [](TdddBuilder& file) {
                    file.Begin("JUNK").U1(7).EndWithSize(1);
                    Tetrahedron(file);
                }),
         0, ok, "Odd", 0, 0},

        // A FORM where a chunk belongs, in the OBJ chunk and in a description: skipped whole.
        {"FormInsideChunks", InObj([](TdddBuilder& file) {
             file.BeginForm("TDDD").Begin("OBJ ").Begin("DESC");
             file.Name("Hidden");
             Tetrahedron(file);
             file.End().Begin("TOBJ").End().End().End();
             file.Begin("DESC");
             file.Name("Visible");
             file.BeginForm("TDDD").Begin("PNTS").U2(1).Vector(5, 5, 5).End().End();
             Tetrahedron(file);
             file.End().Begin("TOBJ").End();
         }),
         0, ok, "Visible", 4, 4},

        // Nesting: depth costs neither stack nor time per level beyond the object itself.
        {"HundredThousandNestedDescriptions", NestedDescriptions(100000), 0, ok, "Deep", 4, 4},
        {"TenThousandUnmatchedTobj", InObj([](TdddBuilder& file) {
             for (int i = 0; i < 10000; ++i) {
                 file.Begin("TOBJ").End();
             }
             file.Begin("DESC");
             file.Name("After");
             Tetrahedron(file);
             file.End();
         }),
         0, ok, "After", 4, 4},

        // Names: cut to 31 characters; at the end of the file the missing bytes read as 0xFF.
        {"NameWithoutZeroByte", InDesc(longName.c_str(), Tetrahedron), 0, ok, longName.substr(0, 31), 4, 4},
        {"NameCutByTheEndOfTheFile",
         [] {
             TdddBuilder file;
             file.BeginTddd().Begin("OBJ ").Begin("DESC").Begin("NAME").Text("Cut");
             const std::size_t cut = file.Bytes().size();
             file.Text(std::string(7, 'x')).End().End().Begin("TOBJ").End().End();
             return file.End().Truncate(cut).Bytes();
         }(),
         0, ok, "Cut" + std::string(7, '\xff'), 0, 0},

        // Indices: the last one of each list is used; one past it is rejected.
        {"EveryIndexAtItsLimit", EveryIndexAtItsLimit(), 0, ok, "Limits", 65535, 16384},
        {"EdgeNamesOnePastTheLastPoint",
         InDesc("Past",
                [](TdddBuilder& file) {
                    file.Points(tetrahedronPoints).Edges({{0, 1}, {1, 4}}).Faces({});
                }),
         1, "Error: Edge 1 names point 4, but the object has 4 points\n", ok, 0, 0},
        {"FaceNamesOnePastTheLastEdge",
         InDesc("Past",
                [](TdddBuilder& file) {
                    file.Points(tetrahedronPoints).Edges(tetrahedronEdges).Faces({{0, 1, 2}, {0, 4, 6}});
                }),
         1, "Error: Face 1 names edge 6, but the object has 6 edges\n", ok, 0, 0},
        {"FaceBeforeItsEdges",
         InDesc(
             "Early",
             [](TdddBuilder& file) { file.Points(tetrahedronPoints).Faces(tetrahedronFaces).Edges(tetrahedronEdges); }),
         1, "Error: Face 0 names edge 0, but the object has 0 edges\n", ok, 0, 0},
        {"LaterEdgeListTooShortForTheFaces",
         InDesc("Shrunk",
                [](TdddBuilder& file) {
                    Tetrahedron(file);
                    file.Edges({{0, 1}, {1, 2}, {2, 0}});
                }),
         1, "Error: Face 1 names edge 4, but the object has 3 edges\n", ok, 0, 0},
        {"FacesOf65535CopiesOfOneTriangle",
         InDesc("Copies",
                [](TdddBuilder& file) {
                    file.Points(tetrahedronPoints).Edges(tetrahedronEdges);
                    file.Faces(std::vector<FileFace>(65535, FileFace{0, 1, 2}));
                }),
         0, ok, "Copies", 4, 65535},

        // Files that are no Imagine object at all.
        {"EmptyFile", std::string(), 1, bad, ok, 0, 0},
        {"FormWithoutItsType", std::string("FORM\0\0\0\4", 8), 1, bad, ok, 0, 0},
        {"TdddWithoutObject", TdddBuilder().BeginTddd().End().Bytes(), 1, "Error: No object in file\n", ok, 0, 0},
    };
}
