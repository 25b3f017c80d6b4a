#pragma once
// The object factory of a conversion: every object the reader makes is a PolyFace.

#include "brevo/frame/Object.h"

// A new unlinked PolyFace, or null when memory is exhausted.
Object* NewPolyFace();
