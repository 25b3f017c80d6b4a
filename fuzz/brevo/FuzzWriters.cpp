// libFuzzer target over brevo's scene writers: each input, an Imagine object file, is converted to
// binary glTF, OBJ and STL in a folder in memory (/dev/shm), and each output's structure is checked
// on its own terms: the GLB's header and chunk lengths, every buffer view inside the buffer, every
// accessor inside its view, the points' bounds equal to the points, every index below its points'
// count; every OBJ face corner naming a point written before it; the STL's length matching its
// triangle count. A failed conversion must leave no output behind, and no run a heap block.

#include "brevo/program/ConvertFile.h"
#include "brevo/support/FloatingPoint.h"
#include "brevo/support/Heap.h"
#include "fuzz/brevo/MemoryFile.h"
#include "brevo/support/Text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Aborting is what makes libFuzzer report the current input as a crash. `format` names the writer
// at fault, or "setup".
void Require(bool holds, const char* format, const std::string& problem) {
    if (!holds) {
        std::fprintf(stderr, "brevo writers misbehaved (%s): %s\n", format, problem.c_str());
        std::abort();
    }
}

// Just enough JSON for the glTF the writer makes: objects, arrays, numbers, strings, literals.
struct Json {
    enum class Kind { Null, Number, String, Array, Object, Literal } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    // A name that is absent yields a shared null value, so lookups can be chained without checks:
    // a view without "byteOffset" reads as offset 0, which is also glTF's default.
    const Json& operator[](const std::string& name) const {
        static const Json none;
        const auto found = fields.find(name);
        return found == fields.end() ? none : found->second;
    }
    bool Has(const std::string& name) const { return fields.count(name) != 0; }
};

// A recursive-descent parser in which each method consumes what it recognises and returns false at
// the first mismatch. It only refers to the text, so a temporary argument must last until Read has
// returned.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text(text) {}

    // The comma skips trailing white space before the comparison, so anything else after the value
    // makes the read fail.
    bool Read(Json& value) { return Value(value) && (Space(), at == text.size()); }

private:
    void Space() {
        // strchr also finds the terminating zero of its list, so a zero byte in the text has to be
        // excluded separately.
        while (at < text.size() && std::strchr(" \t\r\n", text[at]) != nullptr && text[at] != '\0') {
            ++at;
        }
    }
    bool Take(char c) {
        Space();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool String(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        while (at < text.size() && text[at] != '"') {
            // The backslash is dropped and the next character taken as it is, so an escaped quote
            // does not end the string. Other escapes are not translated: \n yields the letter n.
            if (text[at] == '\\') {
                ++at;
            }
            if (at < text.size()) {
                out += text[at++];
            }
        }
        return Take('"');
    }
    bool Value(Json& value) {
        Space();
        if (at >= text.size()) {
            return false;
        }
        const char c = text[at];
        if (c == '{') {
            value.kind = Json::Kind::Object;
            ++at;
            // An empty object is settled here because the loop below expects at least one member.
            if (Take('}')) {
                return true;
            }
            do {
                std::string name;
                Json field;
                if (!String(name) || !Take(':') || !Value(field)) {
                    return false;
                }
                // If a name occurs twice, the later value replaces the earlier.
                value.fields[name] = field;
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            value.kind = Json::Kind::Array;
            ++at;
            if (Take(']')) {
                return true;
            }
            do {
                value.items.emplace_back();
                // Parsed in place. The nested call fills the new item's own lists, so this vector
                // does not grow while the reference is in use.
                if (!Value(value.items.back())) {
                    return false;
                }
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            value.kind = Json::Kind::String;
            return String(value.text);
        }
        const std::size_t start = at;
        // A bare token runs to the next delimiter, white space or zero byte.
        while (at < text.size() && std::strchr(",]} \t\r\n", text[at]) == nullptr) {
            ++at;
        }
        value.text = text.substr(start, at - start);
        char* end = nullptr;
        value.number = std::strtod(value.text.c_str(), &end);
        // It is a number only if strtod used all of it: "1.5" qualifies, while "true" becomes a
        // literal whose number is 0.
        value.kind = end != nullptr && *end == '\0' && !value.text.empty() ? Json::Kind::Number : Json::Kind::Literal;
        // An empty token means that a value is lacking, as after the comma in "[1,]".
        return !value.text.empty();
    }

    const std::string& text;
    std::size_t at = 0;
};

// Little-endian, built from the highest byte down: the bytes 02 01 00 00 give 258. The caller
// makes sure that four bytes are there.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

float F32(const std::string& bytes, std::size_t at) {
    const std::uint32_t bits = U32(bytes, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A file that is empty or cannot be opened gives an empty text, which the GLB and STL checks
// reject by length.
std::string Whole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Works from the outside in: header, JSON chunk, BIN chunk, buffer, views, accessors, then the
// indices of each primitive. Each step relies on bounds established by the ones before it, so
// their order matters.
void CheckGlb(const std::string& glb) {
    // Twenty bytes are the 12-byte header and the first chunk's length and type. The size is
    // tested first so that the fixed-offset reads stay inside the text.
    Require(glb.size() >= 20 && glb.compare(0, 4, "glTF") == 0 && U32(glb, 4) == 2, "glb", "no glTF 2 header");
    Require(U32(glb, 8) == glb.size(), "glb", "the header's length is not the file's");
    const std::uint32_t jsonLength = U32(glb, 12);
    // Added in 64 bits, because a length close to 2^32 would otherwise wrap round and seem to fit.
    Require(U32(glb, 16) == 0x4E4F534Au && 20 + std::uint64_t{jsonLength} <= glb.size() && jsonLength % 4 == 0, "glb",
            "a JSON chunk that does not fit");
    Json gltf;
    Require(JsonReader(glb.substr(20, jsonLength)).Read(gltf), "glb", "JSON that does not parse");
    std::string bin;
    const std::size_t binAt = 20 + jsonLength;
    // The BIN chunk is optional; without one `bin` stays empty.
    if (binAt < glb.size()) {
        Require(binAt + 8 <= glb.size() && U32(glb, binAt + 4) == 0x004E4942u, "glb", "a second chunk that is not BIN");
        Require(binAt + 8 + std::uint64_t{U32(glb, binAt)} == glb.size(), "glb", "a BIN chunk that is not the rest");
        bin = glb.substr(binAt + 8);
    }
    const Json& buffers = gltf["buffers"];
    // A file without a buffer is accepted as long as nothing claims to have data.
    if (buffers.items.empty()) {
        Require(bin.empty() && gltf["accessors"].items.empty(), "glb", "data without a buffer");
        return;
    }
    const double bufferLength = buffers.items[0]["byteLength"].number;
    // Up to three padding bytes are allowed: a byteLength of 30 fits a chunk of 30 to 33 bytes, so
    // one padded to 32 passes and one of 34 does not.
    Require(buffers.items.size() == 1 && bufferLength <= bin.size() && bin.size() < bufferLength + 4, "glb",
            "the buffer's length is not the BIN chunk's, padded to four");
    const Json& views = gltf["bufferViews"];
    for (const Json& view : views.items) {
        Require(view["byteOffset"].number + view["byteLength"].number <= bufferLength, "glb",
                "a buffer view beyond the buffer");
    }
    const Json& accessors = gltf["accessors"];
    for (const Json& accessor : accessors.items) {
        const std::size_t v = static_cast<std::size_t>(accessor["bufferView"].number);
        Require(v < views.items.size(), "glb", "an accessor of a view that does not exist");
        const Json& view = views.items[v];
        const bool points = accessor["type"].text == "VEC3";
        // A VEC3 element is three 4-byte floats; every other accessor is taken as 16-bit indices.
        const std::size_t size = points ? 12 : 2;
        const std::size_t count = static_cast<std::size_t>(accessor["count"].number);
        const std::size_t offset = static_cast<std::size_t>(accessor["byteOffset"].number);
        // Three points at offset 0 need 36 bytes of the view. With the view already known to lie
        // in the buffer, the reads below stay inside `bin`.
        Require(offset + count * size <= view["byteLength"].number, "glb", "an accessor beyond its view");
        const std::size_t base = static_cast<std::size_t>(view["byteOffset"].number) + offset;
        if (!points) {
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) {
            float low = INFINITY, high = -INFINITY;
            for (std::size_t i = 0; i < count; ++i) {
                const float value = F32(bin, base + 12 * i + 4 * axis);
                low = std::fmin(low, value);
                high = std::fmax(high, value);
            }
            // The JSON numbers are narrowed to float first, so a decimal that stands for the
            // stored value compares equal exactly. An accessor without points fails, as it has no
            // bounds to state.
            Require(count > 0 && static_cast<float>(accessor["min"].items.at(axis).number) == low &&
                        static_cast<float>(accessor["max"].items.at(axis).number) == high,
                    "glb", "point bounds that are not the points'");
        }
    }
    for (const Json& mesh : gltf["meshes"].items) {
        for (const Json& primitive : mesh["primitives"].items) {
            const std::size_t p = static_cast<std::size_t>(primitive["attributes"]["POSITION"].number);
            const std::size_t i = static_cast<std::size_t>(primitive["indices"].number);
            // Both numbers are checked before either is used as a subscript.
            Require(p < accessors.items.size() && i < accessors.items.size(), "glb", "a primitive's missing accessor");
            const Json& indices = accessors.items[i];
            const Json& view = views.items[static_cast<std::size_t>(indices["bufferView"].number)];
            const std::size_t base = static_cast<std::size_t>(view["byteOffset"].number + indices["byteOffset"].number);
            const double count = accessors.items[p]["count"].number;
            for (std::size_t k = 0; k < static_cast<std::size_t>(indices["count"].number); ++k) {
                // Indices are little-endian, low byte first: 01 02 reads as 513.
                const unsigned index = static_cast<unsigned char>(bin[base + 2 * k]) |
                                       static_cast<unsigned char>(bin[base + 2 * k + 1]) << 8;
                Require(index < count, "glb", "an index beyond its points");
            }
        }
    }
}

void CheckObj(const std::string& obj) {
    std::istringstream lines(obj);
    std::string line;
    long points = 0;
    while (std::getline(lines, line)) {
        // The space after the letter keeps "vn" and "vt" lines from being counted as points.
        if (line.rfind("v ", 0) == 0) {
            ++points;
        } else if (line.rfind("f ", 0) == 0) {
            std::istringstream corners(line.substr(2));
            long corner = 0, count = 0;
            // Reading stops at the first thing that is not an integer, so a corner written as
            // "1/1" yields one number and the face then fails the count of three.
            while (corners >> corner) {
                // `points` holds only the lines seen so far, so a face may not refer to a point
                // that comes later. OBJ numbers start at 1.
                Require(corner >= 1 && corner <= points, "obj", "a face corner that names no point: " + line);
                ++count;
            }
            Require(count >= 3, "obj", "a face of fewer than three corners: " + line);
        }
    }
}

void CheckStl(const std::string& stl) {
    // The 80-byte header and 4-byte count are followed by 50 bytes per triangle, so two triangles
    // make 184 bytes. The first test guards the read of the count.
    Require(stl.size() >= 84 && stl.size() == 84 + 50 * std::uint64_t{U32(stl, 80)}, "stl",
            "a length that is not its triangle count's");
}

// A folder in memory for the outputs, made once.
const std::string& Folder() {
    static const std::string folder = [] {
        // An array rather than a literal pointer, because mkdtemp writes the chosen name over the
        // Xs.
        char path[] = "/dev/shm/brevo_writers_XXXXXX";
        Require(mkdtemp(path) != nullptr, "setup", "no folder in /dev/shm");
        return std::string(path);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseDefaultFloatingPoint();
    // The conversions' progress and error lines are not what is checked here.
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    Require(nowhere != nullptr, "setup", "no /dev/null");
    // The stream stays open for the life of the process, since every later conversion prints to
    // it.
    RedirectConsole(nowhere, nowhere);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFile input;
    input.Replace(std::string(reinterpret_cast<const char*>(data), size));
    static const char* const formats[] = {"glb", "obj", "stl"};
    for (const char* format : formats) {
        // The three calls differ only in the output's extension.
        const std::string output = Folder() + "/out." + format;
        const std::string mtl = Folder() + "/out.mtl";
        // Counted anew for each format, so a leak is reported against the writer that caused it.
        const long liveBefore = HeapLiveBlocks();
        const int status = ConvertFile(input.Path(), output.c_str(), nullptr);
        Require(HeapLiveBlocks() == liveBefore, format, "heap blocks left allocated");
        if (status != 0) {
            // This holds only because the files of earlier successful runs are unlinked below; a
            // leftover would look like the output of this failure.
            Require(!Exists(output) && !Exists(mtl), format, "a failed conversion left its output");
            continue;
        }
        const std::string written = Whole(output);
        if (std::strcmp(format, "glb") == 0) {
            CheckGlb(written);
        } else if (std::strcmp(format, "obj") == 0) {
            CheckObj(written);
            // An OBJ conversion writes a second file beside the first, and it has to be removed as
            // well.
            Require(Exists(mtl), format, "no material file");
            unlink(mtl.c_str());
        } else {
            CheckStl(written);
        }
        unlink(output.c_str());
    }
    return 0;
}
