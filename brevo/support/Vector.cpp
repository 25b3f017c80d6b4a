#include "brevo/support/Vector.h"

void Normalize(Vector& v) {
    const float length = Length(v);
    if (length == 0.0f) {
        return;
    }
    v.x = AsSingle(v.x / static_cast<double>(length));
    v.y = AsSingle(v.y / static_cast<double>(length));
    v.z = AsSingle(v.z / static_cast<double>(length));
}

Vector PlaneNormal(const Vector& p0, const Vector& p1, const Vector& p2) { return Unit(Cross(p1 - p0, p2 - p0)); }
