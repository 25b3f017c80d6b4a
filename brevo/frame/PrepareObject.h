#pragma once
// The mesh stages in their fixed order, with their progress lines on standard output.

#include "brevo/mesh/PolyFace.h"

// True when the root object is ready to be written. False after a stage failed; its message has
// then been printed as a line and the object must not be written.
bool PrepareObject(PolyFace* object);
