/*
 * Parses the text or bytes of a glTF, OBJ or STL file into a ReadScene, then offers helpers that
 * compare the triangles found. Each reader appends to the scene it is given and never clears it,
 * and the node numbers it stores count from zero, so a caller passes an empty scene. An error
 * comes back as text, and the scene may by then be partly filled. For glTF, ReadGltf unpacks the
 * container into a JSON document and one binary buffer, ReadDocument walks the nodes, and
 * ReadPrimitive fetches triangles through the bounds that View has checked. OBJ and STL are each
 * read in a single pass.
 */
#include "brevo/export/tests/SceneReaders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace {

using nlohmann::json;

// Builds the value from the highest byte down, so the result does not depend on the host's byte
// order: bytes 01 02 00 00 give 513. There is no range check here, so callers establish that four
// bytes exist at the offset.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set
        // all the higher bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

float LeFloat(const std::string& bytes, std::size_t at) {
    const std::uint32_t bits = Le32(bytes, at);
    float value;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules, which a
    // pointer cast would do.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Turns each four characters into 24 bits and then up to three bytes. For "TQ==" the digits 19 and
// 16 make the group 0x4D0000, and two pads leave the single byte "M". The returned string has
// meaning only when good is true.
std::string Base64Decode(const std::string& text, bool& good) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    good = text.size() % 4 == 0;
    for (std::size_t i = 0; good && i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int pads = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            const std::size_t d = digits.find(c);
            if (c == '=') {
                // Once a pad has been seen, a digit later in the same group makes the text bad, so
                // "T=Fu" is refused.
                ++pads;
            } else if (d == std::string::npos || pads > 0) {
                good = false;
            }
            group = (group << 6) | static_cast<std::uint32_t>(c == '=' || d == std::string::npos ? 0 : d);
        }
        out += static_cast<char>(group >> 16);
        if (pads < 2) {
            out += static_cast<char>((group >> 8) & 0xFF);
        }
        if (pads < 1) {
            out += static_cast<char>(group & 0xFF);
        }
    }
    return out;
}

// The element bytes of an accessor: where element i starts, and the component type.
struct AccessorView {
    std::size_t start = 0;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
};

// Resolves an accessor through its bufferView and proves that every element lies inside the
// buffer, which lets ReadPrimitive index the bytes without further checks. Missing or mistyped
// JSON members throw and are caught in ReadGltf.
std::string View(const json& document, const std::string& buffer, int index, std::size_t elementBytes,
                 AccessorView& view) {
    const json& accessor = document.at("accessors").at(static_cast<std::size_t>(index));
    const json& bufferView = document.at("bufferViews").at(accessor.at("bufferView").get<std::size_t>());
    view.componentType = accessor.at("componentType").get<int>();
    view.count = accessor.at("count").get<std::size_t>();
    view.start = bufferView.value("byteOffset", std::size_t{0}) + accessor.value("byteOffset", std::size_t{0});
    // With no byteStride the elements are tightly packed, so the stride is the element's own size.
    view.stride = bufferView.value("byteStride", elementBytes);
    // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
    // stride 16 need 2 * 16 + 12 = 44 bytes. The count is tested first because count - 1 would
    // wrap around for an empty accessor.
    if (view.count > 0 && view.start + (view.count - 1) * view.stride + elementBytes > buffer.size()) {
        return "accessor " + std::to_string(index) + " reaches beyond the buffer";
    }
    return "";
}

std::string ReadPrimitive(const json& document, const std::string& buffer, const json& primitive, ReadNode& node) {
    // An absent mode means 4, triangles, by the glTF default.
    if (primitive.value("mode", 4) != 4) {
        return "a primitive is not of triangles";
    }
    AccessorView positions;
    // A position is three 4-byte floats, hence 12 bytes; the component type is checked afterwards,
    // before any point is read.
    std::string error = View(document, buffer, primitive.at("attributes").at("POSITION").get<int>(), 12, positions);
    if (!error.empty() || positions.componentType != 5126) {
        return error.empty() ? "POSITION is not float" : error;
    }
    AccessorView indices;
    const int indexAccessor = primitive.at("indices").get<int>();
    const int type =
        document.at("accessors").at(static_cast<std::size_t>(indexAccessor)).at("componentType").get<int>();
    // Index width follows the component type: 5121 is one byte, 5123 two, and anything else is
    // read as four.
    const std::size_t size = type == 5121 ? 1 : type == 5123 ? 2 : 4;
    error = View(document, buffer, indexAccessor, size, indices);
    if (!error.empty()) {
        return error;
    }
    std::string material;
    if (primitive.contains("material")) {
        material = document.at("materials").at(primitive.at("material").get<std::size_t>()).value("name", "");
    }
    // Writing t + 2 < count rather than subtracting from the unsigned count keeps an empty
    // accessor from wrapping around.
    for (std::size_t t = 0; t + 2 < indices.count; t += 3) {
        ReadTriangle triangle;
        triangle.material = material;
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t at = indices.start + (t + c) * indices.stride;
            // Narrow indices are assembled low byte first, so 34 12 gives 0x1234; a four-byte
            // index replaces this partial value below.
            std::uint32_t index = static_cast<unsigned char>(buffer[at]);
            if (size >= 2) {
                index |= static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[at + 1])) << 8;
            }
            if (size == 4) {
                index = Le32(buffer, at);
            }
            // View has vouched for positions.count points only, so this test is what keeps the
            // three float reads below inside the buffer.
            if (index >= positions.count) {
                return "an index names no point";
            }
            const std::size_t p = positions.start + index * positions.stride;
            triangle.corners[c] = {LeFloat(buffer, p), LeFloat(buffer, p + 4), LeFloat(buffer, p + 8)};
        }
        node.triangles.push_back(triangle);
    }
    return "";
}

std::string ReadDocument(const json& document, const std::string& buffer, ReadScene& scene) {
    if (document.at("asset").at("version") != "2.0") {
        return "not glTF 2.0";
    }
    for (const json& material : document.value("materials", json::array())) {
        // A material without a colour factor gets the glTF default of opaque white. Only the first
        // three components are kept, so alpha is dropped.
        const json factor = material.value("pbrMetallicRoughness", json::object())
                                .value("baseColorFactor", json::array({1.0, 1.0, 1.0, 1.0}));
        scene.materialColour[material.value("name", "")] = {factor.at(0).get<double>(), factor.at(1).get<double>(),
                                                            factor.at(2).get<double>()};
    }
    for (const json& node : document.value("nodes", json::array())) {
        ReadNode read;
        read.name = node.value("name", "");
        read.children = node.value("children", std::vector<int>{});
        // Triangles are returned in the coordinates stored in the file and no transform is
        // applied, so a node that has one is refused rather than reported in the wrong place.
        if (node.contains("matrix") || node.contains("translation") || node.contains("rotation") ||
            node.contains("scale")) {
            return "a node carries a transform";
        }
        if (node.contains("mesh")) {
            const json& mesh = document.at("meshes").at(node.at("mesh").get<std::size_t>());
            for (const json& primitive : mesh.at("primitives")) {
                const std::string error = ReadPrimitive(document, buffer, primitive, read);
                if (!error.empty()) {
                    return error;
                }
            }
        }
        // Every node is stored in file order, even one without a mesh, because children and roots
        // refer to nodes by position.
        scene.nodes.push_back(read);
    }
    const json& scenes = document.at("scenes");
    scene.roots = scenes.at(document.value("scene", std::size_t{0})).value("nodes", std::vector<int>{});
    return "";
}

}  // namespace

std::string ReadGltf(const std::string& bytes, ReadScene& scene) {
    try {
        // The size test lets the two header fields at offsets 4 and 8 be read. Input without this
        // magic is parsed as JSON text instead.
        if (bytes.size() >= 12 && bytes.compare(0, 4, "glTF") == 0) {
            if (Le32(bytes, 4) != 2 || Le32(bytes, 8) != bytes.size() || bytes.size() < 20) {
                return "bad GLB header";
            }
            // The 12-byte header is followed by a chunk: its length at 12, its type at 16 and its
            // content from 20. With a JSON length of 100, the next chunk starts at 120 and its
            // content at 128.
            const std::size_t jsonLength = Le32(bytes, 12);
            if (bytes.compare(16, 4, "JSON") != 0 || 20 + jsonLength > bytes.size() || jsonLength % 4 != 0) {
                return "bad JSON chunk";
            }
            const json document = json::parse(bytes.substr(20, jsonLength));
            std::string buffer;
            const std::size_t bin = 20 + jsonLength;
            if (bin < bytes.size()) {
                const std::size_t binLength = Le32(bytes, bin);
                // The explicit length 4 keeps the terminating zero of the type, which a plain
                // literal would lose. The chunk must end exactly where the file does.
                if (bytes.compare(bin + 4, 4, std::string("BIN\0", 4)) != 0 || bin + 8 + binLength != bytes.size()) {
                    return "bad BIN chunk";
                }
                buffer = bytes.substr(bin + 8, binLength);
            }
            return ReadDocument(document, buffer, scene);
        }
        const json document = json::parse(bytes);
        std::string buffer;
        // Without buffers the byte string stays empty, and View then refuses any accessor that has
        // elements.
        if (document.contains("buffers")) {
            const std::string uri = document.at("buffers").at(0).at("uri").get<std::string>();
            const std::string head = "data:application/octet-stream;base64,";
            if (uri.compare(0, head.size(), head) != 0) {
                return "the buffer is not an embedded base64 URI";
            }
            bool good = false;
            buffer = Base64Decode(uri.substr(head.size()), good);
            if (!good) {
                return "bad base64";
            }
        }
        return ReadDocument(document, buffer, scene);
    } catch (const std::exception& e) {
        return std::string("unreadable glTF: ") + e.what();
    }
}

std::string ReadObj(const std::string& obj, const std::string& mtl, ReadScene& scene) {
    std::istringstream materials(mtl);
    std::string line;
    std::string current;
    while (std::getline(materials, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "newmtl") {
            words >> current;
        } else if (keyword == "Kd") {
            Point kd{};
            words >> kd[0] >> kd[1] >> kd[2];
            scene.materialColour[current] = kd;
        }
    }
    // Points are numbered across the whole file, so this list is not reset when a new object or
    // group starts.
    std::vector<Point> points;
    std::istringstream lines(obj);
    std::string material;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        // A blank line leaves the keyword empty and matches no branch, as do comments and keywords
        // not handled here.
        words >> keyword;
        if (keyword == "o" || keyword == "g") {
            std::string name;
            words >> name;
            scene.nodes.push_back(ReadNode{name, {}, {}, {}});
            scene.roots.push_back(static_cast<int>(scene.nodes.size()) - 1);
        } else if (keyword == "v") {
            Point p{};
            words >> p[0] >> p[1] >> p[2];
            points.push_back(p);
        } else if (keyword == "usemtl") {
            // The material stays in force across later objects and groups until the next usemtl.
            words >> material;
        } else if (keyword == "f") {
            std::vector<Point> corners;
            std::string corner;
            while (words >> corner) {
                // Only the number before the first slash is used, so "7/2/5" names point 7; with
                // no slash the whole word is taken. Numbers start at 1, and zero or negative ones
                // are refused.
                const long index = std::stol(corner.substr(0, corner.find('/')));
                if (index < 1 || static_cast<std::size_t>(index) > points.size()) {
                    return "a face names no point: " + line;
                }
                corners.push_back(points[static_cast<std::size_t>(index - 1)]);
            }
            // Faces may come before any object or group line; they go to an unnamed root node.
            if (scene.nodes.empty()) {
                scene.nodes.push_back(ReadNode{});
                scene.roots.push_back(0);
            }
            if (corners.size() < 3) {
                return "a face of fewer than three corners";
            }
            // A fan from the first corner, as readers triangulate a convex face.
            ReadNode& node = scene.nodes.back();
            // Recorded because the fan hides it: a quad adds 4 here but two triangles below.
            node.faceCorners.push_back(static_cast<int>(corners.size()));
            // Five corners give three triangles: 0 1 2, 0 2 3 and 0 3 4, all in the face's own
            // winding.
            for (std::size_t c = 1; c + 1 < corners.size(); ++c) {
                node.triangles.push_back(ReadTriangle{{corners[0], corners[c], corners[c + 1]}, material});
            }
        }
    }
    return "";
}

std::string ReadStl(const std::string& bytes, ReadScene& scene) {
    // Text STL begins with "solid". The 84 bytes are an 80-byte header and the triangle count.
    if (bytes.size() < 84 || bytes.compare(0, 5, "solid") == 0) {
        return "not a binary STL file";
    }
    const std::size_t count = Le32(bytes, 80);
    // Each triangle takes 50 bytes: a normal of 12, corners of 36 and 2 that are not read. Two
    // triangles make 184 bytes, and this exact match keeps the reads below in range.
    if (bytes.size() != 84 + 50 * count) {
        return "the size does not match the triangle count";
    }
    ReadNode node;
    for (std::size_t t = 0; t < count; ++t) {
        const std::size_t at = 84 + 50 * t;
        scene.stlNormals.push_back({LeFloat(bytes, at), LeFloat(bytes, at + 4), LeFloat(bytes, at + 8)});
        ReadTriangle triangle;
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t p = at + 12 + 12 * c;
            triangle.corners[c] = {LeFloat(bytes, p), LeFloat(bytes, p + 4), LeFloat(bytes, p + 8)};
        }
        node.triangles.push_back(triangle);
    }
    scene.nodes.push_back(node);
    scene.roots.push_back(0);
    return "";
}

std::vector<ReadTriangle> AllTriangles(const ReadScene& scene) {
    std::vector<ReadTriangle> all;
    for (const ReadNode& node : scene.nodes) {
        all.insert(all.end(), node.triangles.begin(), node.triangles.end());
    }
    return all;
}

// Sums the signed volumes of the tetrahedra spanned by the origin and each triangle, a sixth of
// the corners' triple product. The triangle (1,0,0) (0,1,0) (0,0,1) adds 1/6, and reversing its
// winding adds -1/6.
double SignedVolume(const std::vector<ReadTriangle>& triangles) {
    double volume = 0;
    for (const ReadTriangle& t : triangles) {
        const Point& a = t.corners[0];
        const Point& b = t.corners[1];
        const Point& c = t.corners[2];
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) /
                  6;
    }
    return volume;
}

std::string WindingKey(const ReadTriangle& triangle) {
    const auto& c = triangle.corners;
    // Points compare by x, then y, then z. Rotating rather than sorting the corners preserves the
    // winding, so a flipped triangle gets a different key.
    const std::size_t first = static_cast<std::size_t>(std::min_element(c.begin(), c.end()) - c.begin());
    // The stream's default precision of six significant digits applies, so coordinates that differ
    // only beyond that give the same key.
    std::ostringstream key;
    for (std::size_t i = 0; i < 3; ++i) {
        const Point& p = c[(first + i) % 3];
        // +0.0 folds a negative zero into zero: the sign of a zero coordinate is not the shape's.
        key << '(' << p[0] + 0.0 << ',' << p[1] + 0.0 << ',' << p[2] + 0.0 << ')';
    }
    return key.str();
}
