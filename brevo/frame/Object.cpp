/*
 * Sets up, names, prints and tears down one node of the object tree. Construction names the node
 * and links it under a given parent; destruction frees its lists here, and the children follow in
 * the Tree base.
 */
#include "brevo/frame/Object.h"

#include "brevo/support/Text.h"

#include <cstring>

const char defaultObjectName[] = "Default";

Object::Object(Object* parent) {
    SetObjectName(*this, defaultObjectName);
    if (parent != nullptr) {
        // A linked object must come from new, because the parent's destruction deletes it.
        parent->AddChild(this);
    }
}

Object::~Object() {
    transmits.Release();
    reflects.Release();
    colours.Release();
    faceList.Release();
    edgeList.Release();
    pointList.Release();
}

namespace {

void DumpVector(std::int32_t level, const char* label, const Vector& v) {
    PrintIndent(level);
    Printf("%s = (%f,%f,%f)\n", label, static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
}

}  // namespace

void Object::Dump(std::int32_t level) const {
    PrintIndent(level);
    Printf("Object '%s', %ld points, %ld edges, %ld faces\n", name, static_cast<long>(pointList.count),
           static_cast<long>(edgeList.count), static_cast<long>(faceList.count));
    DumpVector(level, "Axis.org  ", axis.org);
    DumpVector(level, "Axis.dir.x", axis.dir.x);
    DumpVector(level, "Axis.dir.y", axis.dir.y);
    DumpVector(level, "Axis.dir.z", axis.dir.z);
    DumpVector(level, "Axis.size ", axis.size);
}

void SetObjectName(Object& object, const char* text) {
    std::strncpy(object.name, text, Object::nameSize - 1);
    // strncpy leaves out the terminator when the text has 31 bytes or more.
    object.name[Object::nameSize - 1] = '\0';
}
