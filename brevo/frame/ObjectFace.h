#pragma once
// One triangle of an object: the reader sets the positions of its three edges in the object's
// edgeList, in chain order (edge0.vert1 == edge1.vert0), so its corners are edge0.vert0,
// edge0.vert1 and edge1.vert1; the rest is the mesh's, filled in place by BuildTopology, so that
// the reader's list becomes the mesh's triangles without a copy.

#include "brevo/mesh/PolyTriangle.h"

using ObjectFace = PolyTriangle;
