/*
 * Makes default frames and squares existing ones around z, crossing the new y before x needs it.
 */
#include "brevo/support/Axis.h"

Axis::Axis() : org{0.0f, 0.0f, 0.0f}, dir(1), size{1.0f, 1.0f, 1.0f} {}

void Orthonormalize(Axis& axis) {
    axis.dir.y = Cross(axis.dir.z, axis.dir.x);
    axis.dir.x = Cross(axis.dir.y, axis.dir.z);
    Normalize(axis.dir.x);
    Normalize(axis.dir.y);
    Normalize(axis.dir.z);
}
