/*
 * Hands back a new heap PolyFace as a plain Object pointer.
 */
#include "brevo/frame/NewPolyFace.h"

#include "brevo/mesh/PolyFace.h"

Object* NewPolyFace() { return new PolyFace; }
