// Whole conversions to glTF (binary and text), OBJ and STL of small objects worked out by hand, read
// back by the test-only readers, by the Khronos validator and by assimp. A file point (x, y, z) is
// written as (x, z, -y); every value expected below was worked out from that by hand, and the linear
// colours by the short script at the end of this file.

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/program/ConvertFile.h"
#include "brevo/export/tests/ExternalReaders.h"
#include "brevo/testing/IffBuilder.h"
#include "brevo/export/tests/SceneFixtures.h"
#include "brevo/export/tests/SceneReaders.h"
#include "brevo/testing/TdddBuilder.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const formats[] = {".glb", ".gltf", ".obj", ".stl"};

bool IsGltf(const std::string& extension) { return extension == ".glb" || extension == ".gltf"; }

struct Converted {
    int status = -1;
    std::string output;
    std::string error;
    std::string path;
    ReadScene scene;
    std::string readError;
};

Converted Convert(const ScratchDirectory& scratch, const std::string& input, const std::string& extension,
                  const char* prefix = nullptr) {
    Converted result;
    const std::string in = (scratch.path() / "in.iob").string();
    result.path = (scratch.path() / ("out" + extension)).string();
    { std::ofstream(in, std::ios::binary) << input; }
    {
        ConsoleCapture console;
        result.status = ConvertFile(in.c_str(), result.path.c_str(), prefix);
        result.output = console.Output();
        result.error = console.Error();
    }
    const std::string bytes = read_file(result.path);
    if (IsGltf(extension)) {
        result.readError = ReadGltf(bytes, result.scene);
    } else if (extension == ".obj") {
        result.readError = ReadObj(bytes, read_file(scratch.path() / "out.mtl"), result.scene);
    } else {
        result.readError = ReadStl(bytes, result.scene);
    }
    return result;
}

Point Normal(const ReadTriangle& t) {
    const Point& a = t.corners[0];
    const Point& b = t.corners[1];
    const Point& c = t.corners[2];
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
}

std::string PointKey(const Point& p) {
    std::ostringstream key;
    key << '(' << p[0] + 0.0 << ',' << p[1] + 0.0 << ',' << p[2] + 0.0 << ')';
    return key.str();
}

// The triangle's corners whatever their winding.
std::string CornerSetKey(const ReadTriangle& t) {
    std::vector<std::string> corners;
    for (const Point& p : t.corners) {
        corners.push_back(PointKey(p));
    }
    std::sort(corners.begin(), corners.end());
    return corners[0] + corners[1] + corners[2];
}

std::multiset<std::string> WindingKeys(const std::vector<ReadTriangle>& triangles) {
    std::multiset<std::string> keys;
    for (const ReadTriangle& t : triangles) {
        keys.insert(WindingKey(t));
    }
    return keys;
}

std::string Key(const std::array<Point, 3>& corners) { return WindingKey(ReadTriangle{corners, ""}); }

// What the real readers say: the validator on glTF, then assimp's face count and bounds, and the
// triangles that assimp exports again, wound as brevo wrote them.
void CheckWithRealReaders(const ScratchDirectory& scratch, const Converted& converted, const std::string& extension,
                          long triangles, const Point& minimum, const Point& maximum) {
    if (IsGltf(extension)) {
        const ValidatorReport report = ValidateGltf({converted.path});
        EXPECT_TRUE(report.passed) << report.text;
    }
    const AssimpSummary summary = AssimpInfo(converted.path);
    ASSERT_EQ(summary.error, "");
    EXPECT_EQ(summary.faces, triangles);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(summary.minimum[i], minimum[i], 1e-6);
        EXPECT_NEAR(summary.maximum[i], maximum[i], 1e-6);
    }
    ReadScene exported;
    ASSERT_EQ(AssimpExportRead(converted.path, scratch.path().string(), exported), "");
    EXPECT_EQ(WindingKeys(AllTriangles(exported)), WindingKeys(AllTriangles(converted.scene)));
}

// A tetrahedron with edges of three different lengths along the axes: a mirror of it is no turn of
// it, so a mirrored output fails the coordinates, and a wrong winding fails the volume, 1 * 2 * 3 / 6.
TEST(SceneFormats, AChiralTetrahedronIsTurnedNeverMirroredAndWoundOutward) {
    const std::string input = OneObjectFile("Chiral", {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}},
                                            {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 2, 3}});
    // W0..W3: the file points (0,0,0), (1,0,0), (0,2,0), (0,0,3) in the written frame.
    const Point w0{0, 0, 0}, w1{1, 0, 0}, w2{0, 0, -2}, w3{0, 3, 0};
    // Outward, counter-clockwise from outside: each normal points away from the opposite corner.
    const std::multiset<std::string> outward = {Key({w0, w2, w1}), Key({w0, w1, w3}), Key({w0, w3, w2}),
                                                Key({w1, w2, w3})};
    for (const std::string extension : formats) {
        SCOPED_TRACE(extension);
        ScratchDirectory scratch;
        const Converted converted = Convert(scratch, input, extension);
        ASSERT_EQ(converted.status, 0) << converted.error;
        ASSERT_EQ(converted.readError, "");
        EXPECT_EQ(converted.output,
                  "Initializing object 'Chiral'\nObject is a closed volume\nAligning normals...\nAligning part "
                  "0\rChecking direction...\nMerging faces into quads...\nMerged 0 faces,0 were ambigous\n\n");
        const std::vector<ReadTriangle> triangles = AllTriangles(converted.scene);
        EXPECT_EQ(WindingKeys(triangles), outward);
        EXPECT_DOUBLE_EQ(SignedVolume(triangles), 1.0);
        if (extension == std::string(".stl")) {
            // Unit normals of the written winding: face (W0, W2, W1) lies in y = 0 and faces -y.
            ASSERT_EQ(converted.scene.stlNormals.size(), 4u);
            for (std::size_t t = 0; t < 4; ++t) {
                const Point n = Normal(triangles[t]);
                const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_NEAR(converted.scene.stlNormals[t][i], n[i] / length, 1e-7);
                }
            }
        } else {
            // The default material: named as the LightWave surface, light grey 200/255.
            const double expected = IsGltf(extension) ? 0x1.27b89f9ce8c4bp-1 : 0x1.9191919191919p-1;
            ASSERT_EQ(converted.scene.materialColour.count("Chiral"), 1u);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(converted.scene.materialColour.at("Chiral")[i], expected, 1e-8);
            }
            for (const ReadTriangle& t : triangles) {
                EXPECT_EQ(t.material, "Chiral");
            }
        }
        CheckWithRealReaders(scratch, converted, extension, 4, {0, 0, -2}, {1, 3, 0});
    }
}

// A box of 1 x 2 x 3 in the file, one colour per side but for the side x = 1, whose two triangles
// differ: written it spans x 0..1, y 0..3, z -2..0, encloses +6, and each face is outward.
TEST(SceneFormats, AColouredBoxGetsOneMaterialPerColourAndEncloses6) {
    const std::vector<FilePoint> points = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0},
                                           {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    const std::vector<std::array<std::uint32_t, 3>> triangles = {{0, 1, 3}, {0, 3, 2}, {4, 5, 7}, {4, 7, 6},
                                                                 {0, 1, 5}, {0, 5, 4}, {2, 3, 7}, {2, 7, 6},
                                                                 {0, 2, 6}, {0, 6, 4}, {1, 3, 7}, {1, 7, 5}};
    const std::vector<FileColour> colours = {{255, 128, 0},   {255, 128, 0},   {0, 64, 255},    {0, 64, 255},
                                             {10, 20, 30},    {10, 20, 30},    {128, 128, 128}, {128, 128, 128},
                                             {255, 255, 255}, {255, 255, 255}, {0, 0, 0},       {250, 5, 100}};
    const std::string input = OneObjectFile("Box", points, triangles, colours);
    // The written corners of each file triangle, and its colour as linear light and as byte / 255.
    const std::vector<Point> written = {{0, 0, 0}, {1, 0, 0}, {0, 0, -2}, {1, 0, -2},
                                        {0, 3, 0}, {1, 3, 0}, {0, 3, -2}, {1, 3, -2}};
    const std::map<std::uint32_t, Point> linear = {
        {0, {0, 0, 0}},
        {5, {0x1.8dd6c15b1d4b4p-10, 0, 0}},
        {10, {0x1.8dd6c15b1d4b4p-9, 0, 0}},
        {20, {0x1.ca7381f9f602bp-8, 0, 0}},
        {30, {0x1.a96d91a8016bdp-7, 0, 0}},
        {64, {0x1.a3ffd8e001389p-5, 0, 0}},
        {100, {0x1.04fe0bedfe5f1p-3, 0, 0}},
        {128, {0x1.ba1511e3e632dp-3, 0, 0}},
        {250, {0x1.e97556e01b351p-1, 0, 0}},
        {255, {1, 0, 0}},
    };
    std::map<std::string, FileColour> colourOf;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        colourOf[CornerSetKey(ReadTriangle{
            {written[triangles[t][0]], written[triangles[t][1]], written[triangles[t][2]]}, ""})] = colours[t];
    }
    // The colour of a one-coloured side, found by the coordinate constant over the triangle.
    auto SideColour = [&](const ReadTriangle& t) {
        const FileColour sides[3][2] = {{{255, 255, 255}, {0, 0, 0}},
                                        {{255, 128, 0}, {0, 64, 255}},
                                        {{128, 128, 128}, {10, 20, 30}}};  // x 0 / 1, y 0 / 3, z -2 / 0
        for (int i = 0; i < 3; ++i) {
            if (t.corners[0][i] == t.corners[1][i] && t.corners[1][i] == t.corners[2][i]) {
                return sides[i][t.corners[0][i] > (i == 2 ? -1 : 0.5) ? 1 : 0];
            }
        }
        return FileColour{};
    };
    for (const std::string extension : formats) {
        SCOPED_TRACE(extension);
        ScratchDirectory scratch;
        const Converted converted = Convert(scratch, input, extension, "Wood");
        ASSERT_EQ(converted.status, 0) << converted.error;
        ASSERT_EQ(converted.readError, "");
        const std::vector<ReadTriangle> read = AllTriangles(converted.scene);
        ASSERT_EQ(read.size(), 12u);
        EXPECT_DOUBLE_EQ(SignedVolume(read), 6.0);
        for (const ReadTriangle& t : read) {
            const Point n = Normal(t);
            const Point away{(t.corners[0][0] + t.corners[1][0] + t.corners[2][0]) / 3 - 0.5,
                             (t.corners[0][1] + t.corners[1][1] + t.corners[2][1]) / 3 - 1.5,
                             (t.corners[0][2] + t.corners[1][2] + t.corners[2][2]) / 3 + 1};
            EXPECT_GT(n[0] * away[0] + n[1] * away[1] + n[2] * away[2], 0) << WindingKey(t);
            // Triangles are the file's own, split along the side they were merged across; only OBJ
            // keeps quads, which its reader splits along the other diagonal.
            const bool fileTriangle = colourOf.count(CornerSetKey(t)) == 1;
            if (extension != std::string(".obj")) {
                EXPECT_TRUE(fileTriangle) << WindingKey(t);
            }
            if (extension == std::string(".stl")) {
                continue;
            }
            const FileColour& c = fileTriangle ? colourOf.at(CornerSetKey(t)) : SideColour(t);
            char name[16];
            std::snprintf(name, sizeof name, "WoodBox_%02X%02X%02X", c[0], c[1], c[2]);
            EXPECT_EQ(t.material, name);
            ASSERT_EQ(converted.scene.materialColour.count(name), 1u);
            for (int i = 0; i < 3; ++i) {
                const double expected = IsGltf(extension) ? linear.at(c[i])[0] : c[i] / 255.0;
                EXPECT_NEAR(converted.scene.materialColour.at(name)[i], expected, 1e-8);
            }
        }
        if (extension == std::string(".obj")) {
            // Every side merged into a quad; the two-coloured one is written as its two triangles.
            std::vector<int> corners = converted.scene.nodes.at(0).faceCorners;
            std::sort(corners.begin(), corners.end());
            EXPECT_EQ(corners, (std::vector<int>{3, 3, 4, 4, 4, 4, 4}));
            EXPECT_EQ(converted.scene.materialColour.size(), 7u);
        }
        CheckWithRealReaders(scratch, converted, extension, 12, {0, 0, -2}, {1, 3, 0});
    }
}

// Three objects: "First", which the later top-level "Parent" replaces as root, and "Child" nested in
// "Parent". The scene formats take all three in file order; LightWave keeps the root alone.
TEST(SceneFormats, EveryObjectOfTheFileInFileOrderAndNestedAsTheFileNestsThem) {
    TdddBuilder file;
    file.BeginTddd().Begin("OBJ ");
    Desc(file, "First", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    file.Begin("TOBJ").End();
    file.End().Begin("OBJ ");
    Desc(file, "Parent", {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 2, 3}});
    Desc(file, "Child", {{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}, {{0, 1, 2}});
    file.Begin("TOBJ").End().Begin("TOBJ").End();
    const std::string input = file.End().End().Bytes();

    for (const std::string extension : formats) {
        SCOPED_TRACE(extension);
        ScratchDirectory scratch;
        const Converted converted = Convert(scratch, input, extension);
        ASSERT_EQ(converted.status, 0) << converted.error;
        ASSERT_EQ(converted.readError, "");
        const auto first = converted.output.find("'First'");
        const auto parent = converted.output.find("'Parent'");
        const auto child = converted.output.find("'Child'");
        EXPECT_LT(first, parent);
        EXPECT_LT(parent, child);
        EXPECT_NE(child, std::string::npos);
        const ReadScene& scene = converted.scene;
        if (IsGltf(extension)) {
            ASSERT_EQ(scene.nodes.size(), 3u);
            EXPECT_EQ(scene.nodes[0].name, "First");
            EXPECT_EQ(scene.nodes[1].name, "Parent");
            EXPECT_EQ(scene.nodes[2].name, "Child");
            EXPECT_EQ(scene.roots, (std::vector<int>{0, 1}));
            EXPECT_EQ(scene.nodes[0].children, std::vector<int>{});
            EXPECT_EQ(scene.nodes[1].children, std::vector<int>{2});
        } else if (extension == std::string(".obj")) {
            ASSERT_EQ(scene.nodes.size(), 3u);
            EXPECT_EQ(scene.nodes[0].name, "First");
            EXPECT_EQ(scene.nodes[1].name, "Parent");
            EXPECT_EQ(scene.nodes[2].name, "Child");
        }
        if (scene.nodes.size() == 3) {
            EXPECT_EQ(scene.nodes[0].triangles.size(), 1u);
            EXPECT_EQ(scene.nodes[1].triangles.size(), 4u);
            ASSERT_EQ(scene.nodes[2].triangles.size(), 1u);
            // Points as the file holds them: the child's (5, 0, 1) is written at (5, 1, 0), no transform.
            EXPECT_EQ(CornerSetKey(scene.nodes[2].triangles[0]), "(5,0,0)(5,1,0)(6,0,0)");
        }
        EXPECT_EQ(AllTriangles(scene).size(), 6u);
        CheckWithRealReaders(scratch, converted, extension, 6, {0, 0, -2}, {6, 3, 0});
    }
    ScratchDirectory scratch;
    const Converted lightWave = Convert(scratch, input, ".lwo");
    EXPECT_EQ(lightWave.status, 0);
    EXPECT_EQ(lightWave.output.find("'First'"), std::string::npos);
    EXPECT_EQ(lightWave.output.find("'Child'"), std::string::npos);
}

// One object, "Empty", with no points, edges or faces.
std::string ObjectWithoutFaces() {
    TdddBuilder file;
    file.BeginTddd().Begin("OBJ ").Begin("DESC");
    file.Name("Empty");
    file.End().Begin("TOBJ").End();
    return file.End().End().Bytes();
}

// An object without faces runs no stage and writes an empty file that its readers accept.
TEST(SceneFormats, AnObjectWithoutFacesWritesAnEmptyValidFile) {
    const std::string input = ObjectWithoutFaces();
    for (const std::string extension : formats) {
        SCOPED_TRACE(extension);
        ScratchDirectory scratch;
        const Converted converted = Convert(scratch, input, extension);
        ASSERT_EQ(converted.status, 0) << converted.error;
        ASSERT_EQ(converted.readError, "");
        EXPECT_EQ(converted.output, "");
        EXPECT_EQ(AllTriangles(converted.scene).size(), 0u);
        if (IsGltf(extension)) {
            ASSERT_EQ(converted.scene.nodes.size(), 1u);
            EXPECT_EQ(converted.scene.nodes[0].name, "Empty");
            const ValidatorReport report = ValidateGltf({converted.path});
            EXPECT_TRUE(report.passed) << report.text;
        }
        if (extension == std::string(".stl")) {
            EXPECT_EQ(read_file(converted.path).size(), 84u);
        }
    }
}

// An output that is there already, longer than the new one, keeps nothing of its old bytes.
TEST(SceneFormats, AFileThatIsThereHoldsOnlyTheNewBytes) {
    const std::string input = ObjectWithoutFaces();
    for (const std::string extension : formats) {
        SCOPED_TRACE(extension);
        ScratchDirectory fresh;
        const Converted expected = Convert(fresh, input, extension);
        ASSERT_EQ(expected.status, 0) << expected.error;
        ScratchDirectory reused;
        for (const char* name : {"out.glb", "out.gltf", "out.obj", "out.mtl", "out.stl"}) {
            std::ofstream(reused.path() / name, std::ios::binary) << std::string(5000, 'x');
        }
        const Converted converted = Convert(reused, input, extension);
        ASSERT_EQ(converted.status, 0) << converted.error;
        EXPECT_EQ(read_file(converted.path), read_file(expected.path));
        if (extension == std::string(".obj")) {
            EXPECT_EQ(read_file(reused.path() / "out.mtl"), read_file(fresh.path() / "out.mtl"));
        }
    }
}

}  // namespace

// The linear colours, by the sRGB transfer function that glTF names:
//
//   def linear(byte):
//       c = byte / 255
//       return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
//   for byte in (0, 5, 10, 20, 30, 64, 100, 128, 200, 250, 255):
//       print(byte, linear(byte).hex(), (byte / 255).hex())
