/*
 * Builds the rows from given vectors or as a multiple of the identity, Matrix(0) being all zero.
 */
#include "brevo/support/Matrix.h"

Matrix::Matrix(std::int32_t s) {
    const float d = static_cast<float>(s);
    x = Vector{d, 0.0f, 0.0f};
    y = Vector{0.0f, d, 0.0f};
    z = Vector{0.0f, 0.0f, d};
}

Matrix::Matrix(const Vector& rowX, const Vector& rowY, const Vector& rowZ) : x(rowX), y(rowY), z(rowZ) {}
