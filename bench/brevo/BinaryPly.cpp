/*
 * Packs a shape into one string: a text header with both counts, then points and triangles in the
 * order the header declares them, since a PLY reader has only the header to find its way through
 * the body.
 */
#include "bench/brevo/BinaryPly.h"

#include <cstring>

namespace {

template <typename T>
void AppendLittleEndian(std::string& bytes, T value) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    // The first byte of this 1 is set only on a little-endian host; on others the loop walks the
    // bytes backwards.
    static const std::uint16_t probe = 1;
    const bool littleHost = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes.push_back(static_cast<char>(raw[littleHost ? i : sizeof(T) - 1 - i]));
    }
}

}  // namespace

std::string BinaryPly(const Shape& shape) {
    std::string bytes = "ply\nformat binary_little_endian 1.0\n";
    bytes += "element vertex " + std::to_string(shape.points.size()) + "\n";
    bytes += "property float x\nproperty float y\nproperty float z\n";
    bytes += "element face " + std::to_string(shape.triangles.size()) + "\n";
    bytes += "property list uchar int vertex_indices\nend_header\n";
    for (const FilePoint& p : shape.points) {
        for (double coordinate : p) {
            AppendLittleEndian(bytes, static_cast<float>(coordinate));
        }
    }
    for (const ShapeTriangle& t : shape.triangles) {
        // The uchar list length; with three 4-byte corners a face takes 13 bytes.
        bytes.push_back(3);
        for (std::uint32_t corner : t) {
            AppendLittleEndian(bytes, static_cast<std::int32_t>(corner));
        }
    }
    return bytes;
}
