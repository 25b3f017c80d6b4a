#include "brevo/frame/PrepareObject.h"

#include "brevo/support/Text.h"

namespace {

const char* ClosureLine(ClosureKind kind) {
    switch (kind) {
        case ClosureKind::ClosedVolume:
            return "Object is a closed volume";
        case ClosureKind::OpenSurface:
            return "Object is an open surface";
        case ClosureKind::Ambiguous:
            break;
    }
    return "Object is ambigous (an edge connect more than 2 faces !)";
}

// A stage's failure message, if any, is printed as one line.
bool Failed(const char* message) {
    if (message == nullptr) {
        return false;
    }
    PutLine(message);
    return true;
}

}  // namespace

// Alignment numbers the parts that the direction check turns, and merging needs the normals as the
// direction check leaves them, so the order is fixed.
bool PrepareObject(PolyFace* object) {
    Printf("Initializing object '%s'\n", object->name);
    object->BuildTopology();
    PutLine(ClosureLine(object->ClassifyClosure()));

    PutLine("Aligning normals...");
    if (Failed(object->AlignNormals())) {
        return false;
    }
    PutLine("Checking direction...");
    object->CheckDirections();

    PutLine("Merging faces into quads...");
    if (Failed(object->MergeFace().error)) {
        return false;
    }
    Printf("\n");
    return true;
}
