#include "NewPolyFace.h"

#include "PolyFace.h"

Object* NewPolyFace() { return new PolyFace; }
