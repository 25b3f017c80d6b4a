#pragma once
// Three single-precision components. Every operation computes in double and stores each result
// back as a single, so results match the stored-float arithmetic the mesh stages depend on.

struct Vector {
    float x;
    float y;
    float z;
};

// Component-wise a - b.
Vector operator-(const Vector& a, const Vector& b);

// (a.y*b.y + a.x*b.x) + a.z*b.z; the summation order is part of the result.
float Dot(const Vector& a, const Vector& b);

// a × b, built in a temporary so the result may overwrite an operand.
Vector Cross(const Vector& a, const Vector& b);

// Square root of the squared length taken as a single.
float Length(const Vector& v);

// v divided by its length; (0, 0, 0) when the length is exactly zero.
Vector Unit(const Vector& v);

// Divides v by its length in place; leaves v untouched when the length is exactly zero.
void Normalize(Vector& v);

// Unit(Cross(p1 - p0, p2 - p0)): towards the viewer of a counter-clockwise triangle,
// (0, 0, 0) for coincident or collinear points.
Vector PlaneNormal(const Vector& p0, const Vector& p1, const Vector& p2);
