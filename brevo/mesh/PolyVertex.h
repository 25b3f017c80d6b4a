#pragma once
// A mesh vertex: the point's position, as the reader stored it, so the reader's point list becomes
// the mesh's vertices without a copy. Its number is its position in the PolyFace's vertices; the
// LightWave writer adds the points written before.

#include "brevo/support/Vector.h"

#include <cstdint>

// The mesh records name each other by position in the PolyFace's arrays; this names none.
constexpr std::int32_t NoRecord = -1;

using PolyVertex = Vector;
