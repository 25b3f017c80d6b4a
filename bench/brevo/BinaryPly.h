#pragma once
// A generated shape as a binary little-endian PLY file, the form another mesh tool loads fastest.

#include "bench/brevo/Shapes.h"

#include <string>

// Vertices as three floats, faces as a byte count and three 32-bit point numbers.
std::string BinaryPly(const Shape& shape);
