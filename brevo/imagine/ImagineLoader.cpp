/*
 * Turns a TDDD file into a tree of objects made by the factory. Load walks the top-level chunks,
 * ReadObj follows the DESC and TOBJ chunks of an OBJ to place each object under its parent, and
 * ReadDesc fills one object from its sub-chunks. chunkBytes bounds the chunk loops: reads lower
 * it, and LeaveChunk brings back the enclosing chunk's count. A failure goes through Fail, which
 * sets error and destroys the tree, so these loops test error before they touch an object again.
 */
#include "brevo/imagine/ImagineLoader.h"

#include "brevo/support/Axis.h"
#include "brevo/imagine/IffBlockReader.h"
#include "brevo/support/Text.h"

#include <initializer_list>

namespace {

// A file vector (x, y, z) as stored: turned about the x axis to (x, -z, y).
Vector InternalFrame(float x, float y, float z) { return Vector{x, -z, y}; }

constexpr std::int32_t tdddId = IffId("TDDD");
// The trailing space belongs to the ID, as IffId takes exactly four characters.
constexpr std::int32_t objId = IffId("OBJ ");
constexpr std::int32_t descId = IffId("DESC");
constexpr std::int32_t tobjId = IffId("TOBJ");
constexpr std::int32_t nameId = IffId("NAME");
constexpr std::int32_t posiId = IffId("POSI");
constexpr std::int32_t axisId = IffId("AXIS");
constexpr std::int32_t pntsId = IffId("PNTS");
constexpr std::int32_t edgeId = IffId("EDGE");
constexpr std::int32_t faceId = IffId("FACE");
constexpr std::int32_t clstId = IffId("CLST");
constexpr std::int32_t rlstId = IffId("RLST");
constexpr std::int32_t tlstId = IffId("TLST");

// Stores the edges a, b, c of a face in chain order: the first pair where one edge ends at the
// point where the next starts leads.
void ChainEdges(ObjectFace& face, const RecordArray<ObjectEdge>& edges, std::int32_t a, std::int32_t b, std::int32_t c,
                std::int32_t faceNumber) {
    // The three indices must already be below edges.count; ReadFaces checks them before the call.
    const ObjectEdge& edgeA = edges[a];
    const ObjectEdge& edgeB = edges[b];
    const ObjectEdge& edgeC = edges[c];
    struct Order {
        std::int32_t first, second, third;
    };
    Order order;
    // Only the first two edges are matched; the third is what remains and may run either way. With
    // a = (0,1), b = (2,1), c = (2,0), the first match is c ending at 0 where a starts, so the
    // order is c, a, b and the corners are 2, 0, 1.
    if (edgeA.vert1 == edgeB.vert0) {
        order = {a, b, c};
    } else if (edgeA.vert1 == edgeC.vert0) {
        order = {a, c, b};
    } else if (edgeB.vert1 == edgeA.vert0) {
        order = {b, a, c};
    } else if (edgeB.vert1 == edgeC.vert0) {
        order = {b, c, a};
    } else if (edgeC.vert1 == edgeA.vert0) {
        order = {c, a, b};
    } else if (edgeC.vert1 == edgeB.vert0) {
        order = {c, b, a};
    } else {
        // Three edges that join three points pairwise give a match whichever way each one runs, so
        // only edges that form no triangle get here. The face is kept in this fixed order and
        // loading goes on.
        order = {b, a, c};
        Printf("Imagine Loader : Internal logic error in FACE %ld\n", static_cast<long>(faceNumber));
    }
    face.edge0 = order.first;
    face.edge1 = order.second;
    face.edge2 = order.third;
}

}  // namespace

void ImagineLoader::Fail(const char* message) {
    if (error != nullptr) {
        return;
    }
    // Only the pointer is kept, so the message must outlive this call, as a literal does.
    error = message;
    delete root;
    root = nullptr;
    // The loop relies on a destroyed object taking itself out of the list.
    while (replaced != nullptr && !replaced->IsEmpty()) {
        delete replaced->First();
    }
}

Object* ImagineLoader::Load(const char* name) {
    // A tree returned by an earlier Load is its caller's to delete, so it is forgotten before Fail
    // could delete it.
    root = nullptr;
    // Open returns 0 for a file that cannot be opened or has no FORM header, so these cases share
    // the message with a form of another type.
    if (Open(name) != tdddId) {
        Fail("Bad file");
        Close();
        return nullptr;
    }
    while (error == nullptr && chunkBytes > 0) {
        if (EnterChunk() == objId) {
            ReadObj(nullptr);
        }
        LeaveChunk();
    }
    Close();
    // A form without an object fails too, so a null result comes with a message in error.
    if (error == nullptr && root == nullptr) {
        Fail("No object in file");
    }
    return root;
}

// `parent` is the object that the next DESC goes under. A DESC saves it and takes its place, and a
// TOBJ brings the saved one back: DESC A, DESC B, TOBJ, DESC C, TOBJ, TOBJ makes B and C children
// of A. A TOBJ with no description open is ignored.
void ImagineLoader::ReadObj(Object* parent) {
    while (error == nullptr && chunkBytes > 0) {
        // A failed EnterChunk (no memory) has destroyed everything read: test error first.
        const std::int32_t id = EnterChunk();
        if (error == nullptr && id == descId) {
            Object* object = ReadDesc(parent);
            if (error == nullptr) {
                if (parent == nullptr) {
                    // Only the last top-level object is root; an earlier one goes now unless kept.
                    if (replaced != nullptr && root != nullptr) {
                        replaced->Append(root);
                    } else {
                        delete root;
                    }
                    root = object;
                }
                if (!parents.Push(parent)) {
                    // The new object is destroyed with root here; `parent` is not used again,
                    // since the loop ends on error.
                    Fail("Out of memory");
                }
                parent = object;
            }
        } else if (error == nullptr && id == tobjId && !parents.IsEmpty()) {
            parent = parents.Pop();
        }
        LeaveChunk();
    }
    // Descriptions left open close with their OBJ chunk, so a later one cannot pop stale parents.
    parents.Clear();
}

Object* ImagineLoader::ReadDesc(Object* parent) {
    Object* object = factory();
    if (object == nullptr) {
        Fail("Out of memory");
        return nullptr;
    }
    // Linked before its chunks are read, so that a failure midway frees a nested object along with
    // root.
    if (parent != nullptr) {
        parent->AddChild(object);
    }
    while (error == nullptr && chunkBytes > 0) {
        // As in ReadObj: after a failed EnterChunk, `object` may be gone with root.
        const std::int32_t id = EnterChunk();
        if (error == nullptr) {
            ReadDescChunk(id, *object);
        }
        // LeaveChunk alone moves only forward, while a list's count can claim more than its chunk
        // holds. A PNTS chunk of 14 bytes that announces 2 points has 2 + 24 bytes taken, which
        // leaves chunkBytes at -12; this moves back those 12 bytes, to the start of the next
        // chunk.
        SkipRest();
        LeaveChunk();
    }
    if (error == nullptr) {
        CheckIndices(*object);
    }
    if (error != nullptr) {
        // A nested object went with root in Fail; a top-level one is in no tree yet.
        if (parent == nullptr) {
            delete object;
        }
        return nullptr;
    }
    return object;
}

void ImagineLoader::ReadDescChunk(std::int32_t id, Object& object) {
    switch (id) {
        case nameId:
            ReadName(object);
            break;
        case posiId:
            ReadPosition(object);
            break;
        case axisId:
            ReadAxis(object);
            break;
        case pntsId:
            ReadPoints(object);
            break;
        case edgeId:
            ReadEdges(object);
            break;
        case faceId:
            ReadFaces(object);
            break;
        case clstId:
            ReadColours(object, object.colours);
            break;
        case rlstId:
            ReadColours(object, object.reflects);
            break;
        case tlstId:
            ReadColours(object, object.transmits);
            break;
        default:
            break;  // unknown chunks are skipped whole
    }
}

Vector ImagineLoader::ReadVector() {
    // Read in separate statements, because the order in which a call's arguments are evaluated is
    // not fixed.
    const float x = ReadFract();
    const float y = ReadFract();
    const float z = ReadFract();
    return InternalFrame(x, y, z);
}

void ImagineLoader::ReadName(Object& object) {
    char text[Object::nameSize] = {};
    // At most 31 bytes are taken, so the zeroed array stays terminated; ReadDesc skips the rest of
    // a longer name.
    for (std::int32_t i = 0; i < Object::nameSize - 1 && chunkBytes > 0; ++i) {
        text[i] = static_cast<char>(ReadByte());
    }
    SetObjectName(object, text[0] == '\0' ? defaultObjectName : text);
}

void ImagineLoader::ReadPosition(Object& object) { object.axis.org = ReadVector(); }

void ImagineLoader::ReadAxis(Object& object) {
    object.axis.dir.x = ReadVector();
    object.axis.dir.y = ReadVector();
    object.axis.dir.z = ReadVector();
    // Runs last because it works on all three directions together.
    Orthonormalize(object.axis);
}

void ImagineLoader::ReadPoints(Object& object) {
    const std::int32_t n = ReadWord();
    // A count of zero leaves the list of an earlier PNTS chunk in place.
    if (n == 0) {
        return;
    }
    if (!object.pointList.Allocate(n)) {
        Fail("Not enough memory for points");
        return;
    }
    // A point is three 4-byte FRACTs: 8 points take 96 bytes after the count.
    IffBlockReader fields(*this, std::int64_t{12} * n);
    for (std::int32_t i = 0; i < n; ++i) {
        const float x = fields.ReadFract();
        const float y = fields.ReadFract();
        const float z = fields.ReadFract();
        object.pointList[i] = InternalFrame(x, y, z);
    }
}

void ImagineLoader::ReadEdges(Object& object) {
    const std::int32_t n = ReadWord();
    if (n == 0) {
        return;
    }
    if (!object.edgeList.Allocate(n)) {
        Fail("Not enough memory for edges");
        return;
    }
    // An edge is two 2-byte point numbers. They are stored unchecked, as the points may come in a
    // later chunk; CheckIndices tests them at the end.
    IffBlockReader fields(*this, std::int64_t{4} * n);
    for (std::int32_t i = 0; i < n; ++i) {
        ObjectEdge& edge = object.edgeList[i];
        edge.vert0 = static_cast<std::int32_t>(fields.ReadWord());
        edge.vert1 = static_cast<std::int32_t>(fields.ReadWord());
    }
}

void ImagineLoader::ReadFaces(Object& object) {
    const std::int32_t n = ReadWord();
    if (n == 0) {
        return;
    }
    // The colour lists were the old faces'.
    object.colours.Release();
    object.reflects.Release();
    object.transmits.Release();
    if (!object.faceList.Allocate(n)) {
        Fail("Not enough memory for faces");
        return;
    }
    // The edges must be read before the faces, since chaining looks at their points. With no EDGE
    // chunk yet the count is 0, and face 0 fails at once.
    const std::int32_t edgeCount = object.edgeList.count;
    // A face that names a missing edge ends the reading; the fields taken ahead of it are then
    // counted as read, which leaves the chunk's end where it was.
    IffBlockReader fields(*this, std::int64_t{6} * n);
    for (std::int32_t i = 0; i < n; ++i) {
        // A braced list is evaluated left to right, so the three words come in file order.
        const std::int32_t edges[3] = {static_cast<std::int32_t>(fields.ReadWord()),
                                       static_cast<std::int32_t>(fields.ReadWord()),
                                       static_cast<std::int32_t>(fields.ReadWord())};
        for (const std::int32_t edge : edges) {
            // The numbers come from unsigned 16-bit words and cannot be negative, so the upper
            // bound is the only test needed.
            if (edge >= edgeCount) {
                FailIndex("Face %ld names edge %ld, but the object has %ld edges", i, edge, edgeCount);
                return;
            }
        }
        ChainEdges(object.faceList[i], object.edgeList, edges[0], edges[1], edges[2], i);
    }
}

void ImagineLoader::ReadColours(Object& object, RecordArray<std::uint32_t>& list) {
    const std::int32_t n = ReadWord();
    // The list goes by face position, so a count that differs from the faces read so far drops the
    // chunk and leaves the list as it was. A CLST with 12 entries ahead of its FACE chunk meets a
    // count of 0 and is ignored.
    if (n != object.faceList.count) {
        return;
    }
    if (!list.Allocate(n)) {
        Fail("Not enough memory for faces");
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // ReadByte gives -1 past the end of the file; the mask makes that 0xFF, where the sign
        // bits would otherwise spill over the other components. Bytes 0x12, 0x34, 0x56 become
        // 0x00123456.
        const std::uint32_t red = static_cast<std::uint32_t>(ReadByte()) & 0xFFu;
        const std::uint32_t green = static_cast<std::uint32_t>(ReadByte()) & 0xFFu;
        const std::uint32_t blue = static_cast<std::uint32_t>(ReadByte()) & 0xFFu;
        list[i] = (red << 16) | (green << 8) | blue;
    }
}

void ImagineLoader::CheckIndices(const Object& object) {
    // A later EDGE or PNTS chunk may have replaced the list a face or edge was checked against.
    const std::int32_t edgeCount = object.edgeList.count;
    for (std::int32_t i = 0; i < object.faceList.count; ++i) {
        const ObjectFace& face = object.faceList[i];
        for (const std::int32_t edge : {face.edge0, face.edge1, face.edge2}) {
            if (edge >= edgeCount) {
                FailIndex("Face %ld names edge %ld, but the object has %ld edges", i, edge, edgeCount);
                return;
            }
        }
    }
    const std::int32_t pointCount = object.pointList.count;
    for (std::int32_t i = 0; i < object.edgeList.count; ++i) {
        const ObjectEdge& edge = object.edgeList[i];
        for (const std::int32_t point : {edge.vert0, edge.vert1}) {
            if (point >= pointCount) {
                FailIndex("Edge %ld names point %ld, but the object has %ld points", i, point, pointCount);
                return;
            }
        }
    }
}

// `format` must take three longs, in the order item, index, count. The text goes into failureText
// and not a local buffer, because ConvertFile prints it through error after Load has returned.
void ImagineLoader::FailIndex(const char* format, long item, long index, long count) {
    FormatText(failureText, sizeof failureText, format, item, index, count);
    Fail(failureText);
}
