/*
 * Writes a scene as glTF 2.0, either as a binary container or as JSON text with the buffer
 * embedded in base64. A first pass over the objects fixes triangle counts, bounds and buffer
 * offsets, because the JSON that states them comes before the data. The JSON is then built whole
 * in memory, and only after that does output start. The last pass walks the objects again and must
 * produce exactly the sizes and order the first one laid down. Meshes, accessors and buffer views
 * refer to each other by position alone, so the loops that write them have to skip the same
 * objects and materials.
 */
#include "brevo/export/GltfWriter.h"

#include "brevo/support/Heap.h"
#include "brevo/scene/Materials.h"
#include "brevo/scene/NameText.h"
#include "brevo/support/RecordArray.h"
#include "brevo/support/Single.h"
#include "brevo/scene/TextBuffer.h"
#include "brevo/support/ValueArray.h"
#include "brevo/scene/WrittenFaces.h"

#include <algorithm>
#include <cstring>

namespace {

// The first character sits in the lowest byte: 0x67 is 'g'.
constexpr std::uint32_t glbMagic = 0x46546C67u;   // "glTF"
constexpr std::uint32_t jsonChunk = 0x4E4F534Au;  // "JSON"
constexpr std::uint32_t binChunk = 0x004E4942u;   // "BIN\0"

// What the JSON needs of one object before the buffer is written.
struct MeshLayout {
    ObjectMaterials materials;
    // A material may have a count of zero. It then gets no primitive and no accessor, but keeps
    // its place in the material list.
    ValueArray<std::int32_t> triangles;  // written triangles of each material
    std::int32_t triangleTotal = 0;
    std::int32_t mesh = -1;           // its mesh, -1 for an object without faces
    std::int32_t firstMaterial = 0;   // its first material in the file's list
    std::int64_t positionOffset = 0;  // in the buffer; the indices follow the points
    Vector min{0.0f, 0.0f, 0.0f};
    Vector max{0.0f, 0.0f, 0.0f};
};

// Rounds up to a multiple of four: 66 becomes 68, and 68 stays.
std::int64_t Aligned(std::int64_t offset) { return (offset + 3) & ~static_cast<std::int64_t>(3); }

// Materials, triangle counts, bounds and buffer offsets of every object; false when out of memory.
bool Lay(const Scene& scene, RecordArray<MeshLayout>& layouts, std::int64_t& bufferLength) {
    if (!layouts.Allocate(scene.count)) {
        return false;
    }
    std::int32_t meshes = 0;
    std::int32_t materials = 0;
    bufferLength = 0;
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const PolyFace& object = *scene[k].object;
        MeshLayout& layout = layouts[k];
        // The layout keeps its defaults here, and mesh -1 is what later loops test to pass the
        // object over. It still becomes a node.
        if (object.triangles.count == 0) {
            continue;
        }
        if (!layout.materials.Build(scene[k].colours, object.triangles.count) ||
            !layout.triangles.Extend(layout.materials.count)) {
            return false;
        }
        std::fill(layout.triangles.items, layout.triangles.items + layout.materials.count, 0);
        // Counts the faces actually visited, not triangles.count, since the index data is written
        // by the same kind of visit and its size must match.
        ForEachWrittenFace(object, scene[k].colours, false, [&](const WrittenFace& face) {
            ++layout.triangles.items[layout.materials.MaterialOf(face.face)];
            ++layout.triangleTotal;
        });
        // The bounds are taken from the converted points, the same values WriteBuffer stores, so
        // the accessor's min and max agree with the data.
        for (std::int32_t v = 0; v < object.vertices.count; ++v) {
            const Vector p = WrittenPoint(object.vertices[v]);
            if (v == 0) {
                // Without this start the zero defaults would count as a point: x values from 5 to
                // 9 would give a minimum of 0.
                layout.min = layout.max = p;
            }
            layout.min = Vector{std::min(layout.min.x, p.x), std::min(layout.min.y, p.y), std::min(layout.min.z, p.z)};
            layout.max = Vector{std::max(layout.max.x, p.x), std::max(layout.max.y, p.y), std::max(layout.max.z, p.z)};
        }
        // Meshes are numbered without gaps over the objects that have triangles, so mesh n can own
        // buffer views 2n and 2n + 1.
        layout.mesh = meshes++;
        layout.firstMaterial = materials;
        materials += layout.materials.count;
        layout.positionOffset = bufferLength;
        // A point takes three 4-byte floats and a triangle three 2-byte indices. Four points and
        // three triangles make 48 + 18 = 66 bytes, so the next object starts 68 bytes further on.
        // The counts are widened before multiplying to keep the products out of 32 bits.
        bufferLength = Aligned(bufferLength + 12 * static_cast<std::int64_t>(object.vertices.count) +
                               6 * static_cast<std::int64_t>(layout.triangleTotal));
    }
    return true;
}

// Separates the entries of a JSON array.
void Comma(TextBuffer& json, bool& first) {
    if (!first) {
        json.Byte(',');
    }
    first = false;
}

// The shortest text that reads back as the same single.
void Number(TextBuffer& json, float value) { json.Format("%.9g", static_cast<double>(value)); }

void Triple(TextBuffer& json, const Vector& v) {
    json.Byte('[');
    Number(json, v.x);
    json.Byte(',');
    Number(json, v.y);
    json.Byte(',');
    Number(json, v.z);
    json.Byte(']');
}

// The node list: each object's name, mesh and children; false when out of memory.
bool Nodes(TextBuffer& json, const Scene& scene, const RecordArray<MeshLayout>& layouts) {
    // Children in file order through first-child and next-sibling links, built back to front.
    ValueArray<std::int32_t> firstChild;
    ValueArray<std::int32_t> nextSibling;
    if (!firstChild.Extend(scene.count) || !nextSibling.Extend(scene.count)) {
        return false;
    }
    // Only the heads need a starting value; the loop below sets every nextSibling entry itself.
    std::fill(firstChild.items, firstChild.items + scene.count, -1);
    // Each object is put at the head of its parent's list, so going backwards leaves the list
    // ascending. With children 2 and 5, 5 becomes the head first, then 2 takes its place and links
    // to 5.
    for (std::int32_t k = scene.count - 1; k >= 0; --k) {
        const std::int32_t parent = scene[k].parent;
        nextSibling.items[k] = parent >= 0 ? firstChild.items[parent] : -1;
        if (parent >= 0) {
            firstChild.items[parent] = k;
        }
    }
    json.Text("\"scene\":0,\"scenes\":[{\"nodes\":[");
    bool first = true;
    for (std::int32_t k = 0; k < scene.count; ++k) {
        if (scene[k].parent < 0) {
            Comma(json, first);
            json.Format("%ld", static_cast<long>(k));
        }
    }
    json.Text("]}],\"nodes\":[");
    // Every object gets a node, with or without a mesh, so a node's number is its index in the
    // scene. The root list and the children lists depend on that.
    for (std::int32_t k = 0; k < scene.count; ++k) {
        json.Text(k == 0 ? "{\"name\":" : ",{\"name\":");
        WriteJsonName(json, scene[k].object->name);
        if (layouts[k].mesh >= 0) {
            json.Format(",\"mesh\":%ld", static_cast<long>(layouts[k].mesh));
        }
        // The bracket is opened by the first child and closed after the loop only if there was
        // one, because glTF does not allow an empty children array.
        for (std::int32_t c = firstChild.items[k]; c >= 0; c = nextSibling.items[c]) {
            json.Text(c == firstChild.items[k] ? ",\"children\":[" : ",");
            json.Format("%ld", static_cast<long>(c));
        }
        json.Text(firstChild.items[k] < 0 ? "}" : "]}");
    }
    json.Byte(']');
    return true;
}

// Accessor numbers are handed out here and must follow the order in which Accessors writes them:
// the points first, then one for each material in use. An object with two used materials takes 0,
// 1 and 2, and the next object starts at 3.
void Meshes(TextBuffer& json, const Scene& scene, const RecordArray<MeshLayout>& layouts) {
    json.Text(",\"meshes\":[");
    std::int32_t accessor = 0;
    bool first = true;
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const MeshLayout& layout = layouts[k];
        if (layout.mesh < 0) {
            continue;
        }
        Comma(json, first);
        json.Text("{\"name\":");
        WriteJsonName(json, scene[k].object->name);
        json.Text(",\"primitives\":[");
        // All primitives of the mesh share this one accessor for their points; only the indices
        // differ.
        const std::int32_t position = accessor++;
        bool firstPrimitive = true;
        for (std::int32_t m = 0; m < layout.materials.count; ++m) {
            // Accessors skips on the same condition. If only one of them did, all later accessor
            // numbers would be off.
            if (layout.triangles.items[m] == 0) {
                continue;
            }
            Comma(json, firstPrimitive);
            json.Format("{\"attributes\":{\"POSITION\":%ld},\"indices\":%ld,\"material\":%ld}",
                        static_cast<long>(position), static_cast<long>(accessor++),
                        static_cast<long>(layout.firstMaterial + m));
        }
        json.Text("]}");
    }
    json.Byte(']');
}

// Unused materials are listed too, since primitives refer to firstMaterial + m and leaving one out
// would shift those after it.
void Materials(TextBuffer& json, const char* prefix, const Scene& scene, const RecordArray<MeshLayout>& layouts) {
    json.Text(",\"materials\":[");
    bool first = true;
    char name[ObjectMaterials::nameLength + 1];
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const MeshLayout& layout = layouts[k];
        for (std::int32_t m = 0; layout.mesh >= 0 && m < layout.materials.count; ++m) {
            Comma(json, first);
            layout.materials.Name(m, prefix, scene[k].object->name, name);
            json.Text("{\"name\":");
            WriteJsonName(json, name);
            // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 gives 255,
            // 128 and 0. glTF wants the base colour linear, hence the conversion. The metallic
            // factor is written out because it defaults to 1.
            const std::uint32_t colour = layout.materials.Colour(m);
            json.Format(",\"pbrMetallicRoughness\":{\"baseColorFactor\":[%.9g,%.9g,%.9g,1],\"metallicFactor\":0}}",
                        LinearFromSrgb((colour >> 16) & 0xFFu), LinearFromSrgb((colour >> 8) & 0xFFu),
                        LinearFromSrgb(colour & 0xFFu));
        }
    }
    json.Byte(']');
}

// Per object: its points' accessor and view, then one accessor per material into its indices' view.
void Accessors(TextBuffer& json, const Scene& scene, const RecordArray<MeshLayout>& layouts) {
    json.Text(",\"accessors\":[");
    bool first = true;
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const MeshLayout& layout = layouts[k];
        if (layout.mesh < 0) {
            continue;
        }
        Comma(json, first);
        json.Format("{\"bufferView\":%ld,\"componentType\":5126,\"count\":%ld,\"type\":\"VEC3\",\"min\":",
                    static_cast<long>(2 * layout.mesh), static_cast<long>(scene[k].object->vertices.count));
        Triple(json, layout.min);
        json.Text(",\"max\":");
        Triple(json, layout.max);
        json.Byte('}');
        // Counted from the start of the object's index view, not of the buffer. Materials with two
        // and one triangles start at 0 and 12 in a view of 18 bytes.
        std::int64_t offset = 0;
        for (std::int32_t m = 0; m < layout.materials.count; ++m) {
            const std::int32_t triangles = layout.triangles.items[m];
            if (triangles == 0) {
                continue;
            }
            json.Format(
                ",{\"bufferView\":%ld,\"byteOffset\":%lld,\"componentType\":5123,\"count\":%ld,\"type\":\"SCALAR\"}",
                static_cast<long>(2 * layout.mesh + 1), static_cast<long long>(offset),
                static_cast<long>(3 * triangles));
            offset += 6 * static_cast<std::int64_t>(triangles);
        }
    }
    json.Text("],\"bufferViews\":[");
    first = true;
    // Two views for each mesh, points then indices, which gives the even and odd view numbers used
    // above. The padding after an object belongs to neither view.
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const MeshLayout& layout = layouts[k];
        if (layout.mesh < 0) {
            continue;
        }
        Comma(json, first);
        const std::int64_t positions = 12 * static_cast<std::int64_t>(scene[k].object->vertices.count);
        json.Format("{\"buffer\":0,\"byteOffset\":%lld,\"byteLength\":%lld,\"target\":34962},",
                    static_cast<long long>(layout.positionOffset), static_cast<long long>(positions));
        json.Format("{\"buffer\":0,\"byteOffset\":%lld,\"byteLength\":%lld,\"target\":34963}",
                    static_cast<long long>(layout.positionOffset + positions),
                    static_cast<long long>(6 * static_cast<std::int64_t>(layout.triangleTotal)));
    }
    json.Byte(']');
}

// The buffer's bytes, to the file as they are or as base64 text, gathered into blocks: a call into
// the stream for each byte would cost more than the rest of the writing.
class BufferOutput {
public:
    BufferOutput(OutputFile& file, bool base64) : file(file), base64(base64) {}

    // Only the low eight bits are kept, which lets Word and Float pass shifted values without
    // masking them.
    void Byte(std::uint32_t value) {
        if (!base64) {
            *Take(1) = static_cast<char>(value);
            return;
        }
        pending[pendingCount++] = static_cast<unsigned char>(value);
        if (pendingCount == 3) {
            Gather();
        }
    }
    // Binary, a field's bytes go into the block together: one check of room, not one a byte.
    void Word(std::uint32_t value) {
        if (!base64) {
            char* at = Take(2);
            at[0] = static_cast<char>(value);
            at[1] = static_cast<char>(value >> 8);
            return;
        }
        Byte(value);
        Byte(value >> 8);
    }
    void Float(float value) {
        // The bytes are taken from the bit pattern by shifts, lowest first, so the result does not
        // depend on the byte order of the machine.
        const std::uint32_t bits = SingleBits(value);
        if (!base64) {
            char* at = Take(4);
            at[0] = static_cast<char>(bits);
            at[1] = static_cast<char>(bits >> 8);
            at[2] = static_cast<char>(bits >> 16);
            at[3] = static_cast<char>(bits >> 24);
            return;
        }
        Word(bits);
        Word(bits >> 16);
    }
    // Writes what is gathered, the last group of base64 padded with '='.
    void Finish() {
        // Padding may stand only at the very end of base64 text, so this is called once, after the
        // last byte. There is no destructor to do it: without the call the rest of the block is
        // lost.
        if (pendingCount > 0) {
            Gather();
        }
        file.Bytes(block, blockLength);
        blockLength = 0;
    }

private:
    // The next n bytes of the block, written out first if they do not fit.
    char* Take(std::int32_t n) {
        // Callers ask for four bytes at most, so an emptied block has room. The bytes count as
        // used at once and must be filled in before the next call.
        if (blockLength + n > static_cast<std::int32_t>(sizeof block)) {
            file.Bytes(block, blockLength);
            blockLength = 0;
        }
        char* at = block + blockLength;
        blockLength += n;
        return at;
    }
    // The pending bytes (three, or fewer at the end) as four base64 characters.
    void Gather() {
        if (blockLength + 4 > static_cast<std::int32_t>(sizeof block)) {
            file.Bytes(block, blockLength);
            blockLength = 0;
        }
        static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // Missing bytes count as zero bits, and pendingCount keeps leftovers of the previous group
        // out. The single byte 0x4D gives "TQ==": its upper six bits are 19, 'T', and its last
        // two, filled up with zeros, are 16, 'Q'.
        const std::uint32_t group = (static_cast<std::uint32_t>(pending[0]) << 16) |
                                    (pendingCount > 1 ? static_cast<std::uint32_t>(pending[1]) << 8 : 0) |
                                    (pendingCount > 2 ? pending[2] : 0u);
        block[blockLength++] = digits[(group >> 18) & 63];
        block[blockLength++] = digits[(group >> 12) & 63];
        block[blockLength++] = pendingCount > 1 ? digits[(group >> 6) & 63] : '=';
        block[blockLength++] = pendingCount > 2 ? digits[group & 63] : '=';
        pendingCount = 0;
    }

    OutputFile& file;
    bool base64;
    unsigned char pending[3] = {};
    int pendingCount = 0;
    char block[8192];
    std::int32_t blockLength = 0;
};

// The object's indices grouped by material, in the order of its accessors; false when out of memory.
bool WriteIndices(BufferOutput& out, const PolyFace& object, const std::uint32_t* colours, const MeshLayout& layout) {
    // With one material the order of visiting is already the order of the accessor, so no arrays
    // are needed and this way cannot run out of memory.
    if (layout.materials.count == 1) {
        ForEachWrittenFace(object, nullptr, false, [&](const WrittenFace& face) {
            for (int c = 0; c < 3; ++c) {
                out.Word(static_cast<std::uint32_t>(face.corners[c]));
            }
        });
        return true;
    }
    ValueArray<std::int32_t> next;  // where each material's next triangle goes
    ValueArray<std::uint16_t> indices;
    if (!next.Extend(layout.materials.count) || !indices.Extend(3 * layout.triangleTotal)) {
        return false;
    }
    // Each material's group starts where the one before ends. Triangle counts of 2, 0 and 1 give
    // starts 0, 6 and 6; the empty group takes no room.
    std::int32_t start = 0;
    for (std::int32_t m = 0; m < layout.materials.count; ++m) {
        next.items[m] = start;
        start += 3 * layout.triangles.items[m];
    }
    ForEachWrittenFace(object, colours, false, [&](const WrittenFace& face) {
        // A reference, so that storing a corner also moves the material's position on. The groups
        // stay apart only because this visit meets as many faces of each material as were counted
        // in Lay. Within a group the faces keep the order of the visit.
        std::int32_t& at = next.items[layout.materials.MaterialOf(face.face)];
        for (int c = 0; c < 3; ++c) {
            // Indices are two bytes wide, as the accessors declare, so corner numbers have to stay
            // below 65536.
            indices.items[at++] = static_cast<std::uint16_t>(face.corners[c]);
        }
    });
    for (std::int32_t i = 0; i < 3 * layout.triangleTotal; ++i) {
        out.Word(indices.items[i]);
    }
    return true;
}

// Writes objects in the order Lay gave them offsets: points, indices, padding. On false, part of
// the buffer may already be in the file.
bool WriteBuffer(BufferOutput& out, const Scene& scene, const RecordArray<MeshLayout>& layouts) {
    std::int64_t written = 0;
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const PolyFace& object = *scene[k].object;
        const MeshLayout& layout = layouts[k];
        if (layout.mesh < 0) {
            continue;
        }
        for (std::int32_t v = 0; v < object.vertices.count; ++v) {
            const Vector p = WrittenPoint(object.vertices[v]);
            out.Float(p.x);
            out.Float(p.y);
            out.Float(p.z);
        }
        if (!WriteIndices(out, object, scene[k].colours, layout)) {
            return false;
        }
        written +=
            12 * static_cast<std::int64_t>(object.vertices.count) + 6 * static_cast<std::int64_t>(layout.triangleTotal);
        // Repeats the rounding of Lay in bytes: after 66 bytes two zeros follow, and the next
        // object starts at its stated offset of 68.
        for (; written % 4 != 0; ++written) {
            out.Byte(0);
        }
    }
    out.Finish();
    return true;
}

}  // namespace

// False means memory ran out. Until the JSON is complete nothing has gone to the file; a failure
// while grouping indices comes later and leaves it partly written.
bool GltfWriter::Write(const Scene& scene) {
    RecordArray<MeshLayout> layouts;
    std::int64_t bufferLength = 0;
    if (!Lay(scene, layouts, bufferLength)) {
        return false;
    }
    TextBuffer json;
    json.Text("{\"asset\":{\"version\":\"2.0\",\"generator\":\"brevo 1.0\"},");
    // The node text has to come first, as it starts without a comma; each section after it brings
    // its own.
    if (!Nodes(json, scene, layouts)) {
        return false;
    }
    // A length of zero means no object has a mesh. The sections are then left out altogether,
    // since glTF does not allow these arrays to be empty.
    if (bufferLength > 0) {
        Meshes(json, scene, layouts);
        Materials(json, prefix, scene, layouts);
        Accessors(json, scene, layouts);
        // The buffer's entry is left open on purpose: the binary form closes it with its tail, the
        // text form first adds the data as a URI.
        json.Format(",\"buffers\":[{\"byteLength\":%lld", static_cast<long long>(bufferLength));
    }
    // One test covers all the appending above, and it stands before the first write to the file.
    if (json.failed) {
        return false;
    }
    if (binary) {
        const char* tail = bufferLength > 0 ? "}]}" : "}";
        const std::int64_t tailLength = static_cast<std::int64_t>(std::strlen(tail));
        // The chunk length includes the closing tail and the blanks that fill it up, so all three
        // are counted before the header is written.
        const std::int64_t jsonLength = Aligned(json.length + tailLength);
        // The file header takes 12 bytes and each chunk header 8. The binary chunk is counted only
        // if there is one.
        const std::int64_t total = 12 + 8 + jsonLength + (bufferLength > 0 ? 8 + bufferLength : 0);
        file.Long(glbMagic);
        file.Long(2);
        file.Long(static_cast<std::uint32_t>(total));
        file.Long(static_cast<std::uint32_t>(jsonLength));
        file.Long(jsonChunk);
        file.Bytes(json.bytes, json.length);
        file.Text(tail);
        // JSON pads with blanks to its chunk's four-byte end.
        for (std::int64_t n = json.length + tailLength; n < jsonLength; ++n) {
            file.Byte(' ');
        }
        if (bufferLength > 0) {
            // Lay rounded the length up after every object, so this chunk already ends on a
            // four-byte boundary.
            file.Long(static_cast<std::uint32_t>(bufferLength));
            file.Long(binChunk);
            BufferOutput out(file, false);
            return WriteBuffer(out, scene, layouts);
        }
        return true;
    }
    file.Bytes(json.bytes, json.length);
    if (bufferLength > 0) {
        file.Text(",\"uri\":\"data:application/octet-stream;base64,");
        BufferOutput out(file, true);
        if (!WriteBuffer(out, scene, layouts)) {
            return false;
        }
        // Closes the string, the buffer's entry and the array; the outermost brace follows for
        // scenes with and without a buffer alike.
        file.Text("\"}]");
    }
    file.Text("}\n");
    return true;
}
