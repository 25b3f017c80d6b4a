/*
 * Parses an LWOB file into an LwobFile and measures the mesh it describes. ReadLwob walks the
 * chunks with a Bytes cursor, hands each known body to its own reader, and checks point and
 * surface numbers only once everything is loaded. The edge and volume functions then work on that
 * result; EnclosedVolume indexes the points directly, so it needs a file that ReadLwob accepted.
 */
#include "brevo/testing/LwobReader.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

// A read cursor over text it only refers to, so the string must outlive it. The reads check no
// bounds themselves: callers first compare with Has or with the chunk's end.
class Bytes {
public:
    explicit Bytes(const std::string& text) : text(text) {}

    bool Has(std::size_t n) const { return position + n <= text.size(); }
    std::size_t Position() const { return position; }
    void Seek(std::size_t to) { position = to; }

    std::uint32_t U4() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8) | static_cast<unsigned char>(text[position++]);
        }
        return value;
    }
    std::uint8_t U1() { return static_cast<unsigned char>(text[position++]); }
    std::uint16_t U2() {
        // The high byte is read in a statement of its own, which fixes the order of the two
        // increments.
        const std::uint16_t high = static_cast<unsigned char>(text[position++]);
        return static_cast<std::uint16_t>((high << 8) | static_cast<unsigned char>(text[position++]));
    }
    float F4() {
        const std::uint32_t bits = U4();
        float value;
        // Copies the bit pattern, since a conversion would turn the integer's value into a float
        // instead.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string Id() {
        std::string id = text.substr(position, 4);
        position += 4;
        return id;
    }

private:
    const std::string& text;
    std::size_t position = 0;
};

std::string ReadSurfaces(Bytes& in, std::size_t end, LwobFile& file) {
    while (in.Position() < end) {
        std::string name;
        char c = 1;
        while (in.Position() < end && (c = static_cast<char>(in.U1())) != '\0') {
            name += c;
        }
        // The loop stops at a zero or at the chunk's end; the last character read tells which.
        if (c != '\0') {
            return "SRFS name without its zero";
        }
        // Name and zero are padded to an even length.
        if (name.size() % 2 == 0) {
            if (in.Position() >= end || in.U1() != 0) {
                return "SRFS name without its pad byte";
            }
        }
        file.surfaces.push_back(name);
    }
    return "";
}

std::string ReadPoints(Bytes& in, std::size_t end, LwobFile& file) {
    // A point is three 4-byte floats. Once the size divides evenly, the loop cannot read past the
    // chunk.
    if ((end - in.Position()) % 12 != 0) {
        return "PNTS size is not a multiple of 12";
    }
    while (in.Position() < end) {
        const float x = in.F4();
        const float y = in.F4();
        const float z = in.F4();
        file.points.push_back({x, y, z});
    }
    return "";
}

std::string ReadPolygons(Bytes& in, std::size_t end, LwobFile& file) {
    while (in.Position() < end) {
        if (!in.Has(2)) {
            return "POLS cut short";
        }
        LwobPolygon polygon;
        const std::uint16_t count = in.U2();
        // The corners and the surface number must fit before any is read: a count of 3 needs 6 + 2
        // further bytes.
        if (in.Position() + 2u * count + 2 > end) {
            return "POLS polygon runs past the chunk";
        }
        for (std::uint16_t i = 0; i < count; ++i) {
            polygon.corners.push_back(in.U2());
        }
        polygon.surface = in.U2();
        file.polygons.push_back(polygon);
    }
    return "";
}

}  // namespace

std::string ReadLwob(const std::string& bytes, LwobFile& file) {
    Bytes in(bytes);
    // Twelve bytes cover "FORM", its size and the form type, so the three reads below need no
    // further check.
    if (!in.Has(12) || in.Id() != "FORM") {
        return "not a FORM";
    }
    file.formSize = in.U4();
    if (file.formSize != bytes.size() - 8) {
        return "FORM size is not the file length less 8";
    }
    if (in.Id() != "LWOB") {
        return "form type is not LWOB";
    }
    while (in.Position() < bytes.size()) {
        if (!in.Has(8)) {
            return "chunk header cut short";
        }
        const std::string id = in.Id();
        const std::uint32_t size = in.U4();
        // This keeps the whole body inside the text, and the chunk readers rely on it when they
        // trust `end`.
        if (size % 2 != 0 || !in.Has(size)) {
            return "chunk " + id + " has an odd size or runs past the FORM";
        }
        file.chunkIds.push_back(id);
        file.chunkSizes.push_back(size);
        const std::size_t end = in.Position() + size;
        std::string problem;
        if (id == "SRFS") {
            problem = ReadSurfaces(in, end, file);
        } else if (id == "PNTS") {
            problem = ReadPoints(in, end, file);
        } else if (id == "POLS") {
            problem = ReadPolygons(in, end, file);
        }
        if (!problem.empty()) {
            return problem;
        }
        // Steps over the body of a chunk no reader took; its recorded ID still makes the list
        // comparison below fail.
        in.Seek(end);
    }
    // The whole list is compared, so a repeated, extra or reordered chunk fails as well as a
    // lacking one.
    if (file.chunkIds != std::vector<std::string>{"SRFS", "PNTS", "POLS"}) {
        return "chunks are not SRFS, PNTS, POLS";
    }
    for (const LwobPolygon& polygon : file.polygons) {
        for (std::uint16_t corner : polygon.corners) {
            // Points are numbered from 0 but surfaces from 1, hence the different bounds here and
            // below.
            if (corner >= file.points.size()) {
                return "point number out of range";
            }
        }
        if (polygon.surface < 1 || polygon.surface > file.surfaces.size()) {
            return "surface number out of range";
        }
    }
    return "";
}

namespace {

// How often each directed edge (from, to) is run by the polygons.
std::map<std::pair<int, int>, int> DirectedEdges(const LwobFile& file) {
    std::map<std::pair<int, int>, int> runs;
    for (const LwobPolygon& polygon : file.polygons) {
        const std::size_t n = polygon.corners.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The remainder closes the loop: corners 0, 1, 2 count the edges (0,1), (1,2) and
            // (2,0). A new key starts at zero.
            ++runs[{polygon.corners[i], polygon.corners[(i + 1) % n]}];
        }
    }
    return runs;
}

}  // namespace

bool SharedEdgesRunOpposite(const LwobFile& file) {
    for (const auto& [edge, count] : DirectedEdges(file)) {
        if (count != 1) {
            return false;
        }
    }
    return true;
}

bool ClosedSurface(const LwobFile& file) {
    const auto runs = DirectedEdges(file);
    for (const auto& [edge, count] : runs) {
        const auto reverse = runs.find({edge.second, edge.first});
        // An edge without its reverse lies on an open border, and a count above one means that
        // polygons overlap or disagree in winding.
        if (count != 1 || reverse == runs.end() || reverse->second != 1) {
            return false;
        }
    }
    return true;
}

double EnclosedVolume(const LwobFile& file) {
    double volume = 0.0;
    for (const LwobPolygon& polygon : file.polygons) {
        const auto& p0 = file.points[polygon.corners[0]];
        // Splits the polygon into a fan around its first corner: four corners give the triangles
        // 0-1-2 and 0-2-3. Fewer than three add nothing.
        for (std::size_t i = 1; i + 1 < polygon.corners.size(); ++i) {
            const auto& p1 = file.points[polygon.corners[i]];
            const auto& p2 = file.points[polygon.corners[i + 1]];
            // p0 . (p1 x p2): six times the signed volume of the tetrahedron with the origin.
            volume += p0[0] * (static_cast<double>(p1[1]) * p2[2] - static_cast<double>(p1[2]) * p2[1]) +
                      p0[1] * (static_cast<double>(p1[2]) * p2[0] - static_cast<double>(p1[0]) * p2[2]) +
                      p0[2] * (static_cast<double>(p1[0]) * p2[1] - static_cast<double>(p1[1]) * p2[0]);
        }
    }
    // For the tetrahedron of the origin and the three unit points, only the face away from the
    // origin contributes, 1 in all, giving 1/6.
    return volume / 6.0;
}
