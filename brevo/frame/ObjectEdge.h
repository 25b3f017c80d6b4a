#pragma once
// One edge of an object: the reader sets the positions of its two points in the object's
// pointList (vert0, vert1); the rest is the mesh's, filled in place by BuildTopology, so that the
// reader's list becomes the mesh's edges without a copy.

#include "brevo/mesh/PolyEdge.h"

using ObjectEdge = PolyEdge;
