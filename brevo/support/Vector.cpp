#include "Vector.h"

#include <cmath>

Vector operator-(const Vector& a, const Vector& b) {
    return Vector{static_cast<float>(static_cast<double>(a.x) - b.x),
                  static_cast<float>(static_cast<double>(a.y) - b.y),
                  static_cast<float>(static_cast<double>(a.z) - b.z)};
}

float Dot(const Vector& a, const Vector& b) {
    const double yx = static_cast<double>(a.y) * b.y + static_cast<double>(a.x) * b.x;
    return static_cast<float>(yx + static_cast<double>(a.z) * b.z);
}

Vector Cross(const Vector& a, const Vector& b) {
    const Vector result{
        static_cast<float>(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y),
        static_cast<float>(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z),
        static_cast<float>(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x)};
    return result;
}

float Length(const Vector& v) {
    const float squares = Dot(v, v);
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

Vector Unit(const Vector& v) {
    const float length = Length(v);
    if (length == 0.0f) {
        return Vector{0.0f, 0.0f, 0.0f};
    }
    return Vector{static_cast<float>(v.x / static_cast<double>(length)),
                  static_cast<float>(v.y / static_cast<double>(length)),
                  static_cast<float>(v.z / static_cast<double>(length))};
}

void Normalize(Vector& v) {
    const float length = Length(v);
    if (length == 0.0f) {
        return;
    }
    v.x = static_cast<float>(v.x / static_cast<double>(length));
    v.y = static_cast<float>(v.y / static_cast<double>(length));
    v.z = static_cast<float>(v.z / static_cast<double>(length));
}

Vector PlaneNormal(const Vector& p0, const Vector& p1, const Vector& p2) {
    return Unit(Cross(p1 - p0, p2 - p0));
}
