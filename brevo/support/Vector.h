#pragma once
// Three single-precision components. Every operation computes in double and stores each result
// back as a single, so results match the stored-float arithmetic the mesh stages depend on.
//
// The small operations are defined here so the mesh stages' inner loops inline them: a call into
// another file for each product costs more than the product. Inlining changes no result: brevo is
// built without contraction or fast-math, and every rounding goes through AsSingle, which no
// optimiser can drop.

#include "brevo/support/Single.h"

#include <cmath>

struct Vector {
    float x;
    float y;
    float z;
};

// Component-wise a - b.
inline Vector operator-(const Vector& a, const Vector& b) {
    return Vector{AsSingle(static_cast<double>(a.x) - b.x), AsSingle(static_cast<double>(a.y) - b.y),
                  AsSingle(static_cast<double>(a.z) - b.z)};
}

// (a.y*b.y + a.x*b.x) + a.z*b.z; the summation order is part of the result.
inline float Dot(const Vector& a, const Vector& b) {
    const double yx = static_cast<double>(a.y) * b.y + static_cast<double>(a.x) * b.x;
    return AsSingle(yx + static_cast<double>(a.z) * b.z);
}

// a × b, built in a temporary so the result may overwrite an operand.
inline Vector Cross(const Vector& a, const Vector& b) {
    const Vector result{AsSingle(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y),
                        AsSingle(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z),
                        AsSingle(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x)};
    return result;
}

// Square root of the squared length taken as a single.
inline float Length(const Vector& v) {
    const float squares = Dot(v, v);
    return AsSingle(std::sqrt(static_cast<double>(squares)));
}

// v divided by its length; (0, 0, 0) when the length is exactly zero.
inline Vector Unit(const Vector& v) {
    const float length = Length(v);
    if (length == 0.0f) {
        return Vector{0.0f, 0.0f, 0.0f};
    }
    return Vector{AsSingle(v.x / static_cast<double>(length)), AsSingle(v.y / static_cast<double>(length)),
                  AsSingle(v.z / static_cast<double>(length))};
}

// Divides v by its length in place; leaves v untouched when the length is exactly zero.
void Normalize(Vector& v);

// Unit(Cross(p1 - p0, p2 - p0)): towards the viewer of a counter-clockwise triangle,
// (0, 0, 0) for coincident or collinear points.
Vector PlaneNormal(const Vector& p0, const Vector& p1, const Vector& p2);
