#pragma once
// One Imagine object as the reader leaves it: a tree node with a name, a local frame and the flat
// point, edge and face lists of its file. The object owns its lists and, as a Tree, its children.
//
// Geometry is held in the internal frame: a file vector (x, y, z) is stored as (x, -z, y).
// The reader guarantees that every edge index of a face is below edgeList.count and every point
// index of an edge is below pointList.count.

#include "brevo/support/Axis.h"
#include "brevo/frame/ObjectEdge.h"
#include "brevo/frame/ObjectFace.h"
#include "brevo/support/RecordArray.h"
#include "brevo/support/Tree.h"
#include "brevo/support/Vector.h"

#include <cstdint>

class Object : public Tree {
public:
    static constexpr int nameSize = 32;  // with the terminating zero

    // Default axis, name "Default", empty lists. With a parent, the object is appended to the
    // parent's children.
    explicit Object(Object* parent = nullptr);

    // Releases the colour lists, faceList, edgeList and pointList, then destroys the children.
    ~Object() override;

    // Six lines on standard output, each indented by 2 × level spaces: name and counts, then
    // Axis.org, Axis.dir.x/y/z and Axis.size.
    void Dump(std::int32_t level) const override;

    Axis axis;
    char name[nameSize];
    RecordArray<Vector> pointList;
    RecordArray<ObjectEdge> edgeList;
    RecordArray<ObjectFace> faceList;
    // The faces' colour, reflectance and transmittance (0x00RRGGBB), by position in faceList: each
    // empty unless a colour chunk gave every face of the current faceList its value.
    RecordArray<std::uint32_t> colours;
    RecordArray<std::uint32_t> reflects;
    RecordArray<std::uint32_t> transmits;
};

// The name every object starts with, and takes from an empty NAME chunk.
extern const char defaultObjectName[];

// Sets `name` to the text, keeping its first Object::nameSize - 1 bytes.
void SetObjectName(Object& object, const char* text);
