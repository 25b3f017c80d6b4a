#pragma once
// Three Vector rows x, y, z; in an Axis the rows are the local axis directions.

#include "brevo/support/Vector.h"

#include <cstdint>

struct Matrix {
    Vector x;
    Vector y;
    Vector z;

    Matrix() = default;
    // s on the diagonal, zero elsewhere: Matrix(1) is the identity.
    explicit Matrix(std::int32_t s);
    Matrix(const Vector& rowX, const Vector& rowY, const Vector& rowZ);
};
