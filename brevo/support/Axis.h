#pragma once
// The local frame of an object: origin, axis directions (rows of dir) and size.

#include "brevo/support/Matrix.h"
#include "brevo/support/Vector.h"

struct Axis {
    Vector org;
    Matrix dir;
    Vector size;

    // Origin (0, 0, 0), identity directions, size (1, 1, 1).
    Axis();
};

// Rebuilds dir.y = z × x and dir.x = y × z, then normalizes x, y and z in that order.
// dir.z keeps its direction; org and size are not touched.
void Orthonormalize(Axis& axis);
