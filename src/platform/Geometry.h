#pragma once
// Small value types shared by the drawing code and the graphics backends.
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Integer rectangle: left/top inclusive, right/bottom exclusive.
struct RectI {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A 2D affine transform for row vectors: (x, y, 1) * M.
//   x' = x * m11 + y * m21 + dx
//   y' = x * m12 + y * m22 + dy
struct Matrix2D {
    float m11 = 1.0f, m12 = 0.0f;
    float m21 = 0.0f, m22 = 1.0f;
    float dx = 0.0f, dy = 0.0f;

    Vec2 Apply(Vec2 p) const;
    static Matrix2D Identity() { return Matrix2D{}; }
    static Matrix2D Translation(float x, float y);
    static Matrix2D Scaling(float sx, float sy);
    // Rotation by `angle` radians; on screen (y down) a positive angle turns clockwise.
    static Matrix2D Rotation(float angle);
};

// a then b (row vectors: p * a * b).
Matrix2D operator*(const Matrix2D& a, const Matrix2D& b);

// Builds scale/rotate/translate in the order the drawing code assumes:
//   M = Tsc^-1 * Rsr^-1 * S * Rsr * Tsc * Trc^-1 * R * Trc * T
// where Tsc is the scaling centre, Rsr the scaling rotation, S the scaling, Trc the rotation centre,
// R the rotation and T the translation. A null pointer means "none" (no centre, scale 1, no move).
Matrix2D MatrixTransformation2D(const Vec2* scalingCenter, float scalingRotation, const Vec2* scaling,
                                const Vec2* rotationCenter, float rotation, const Vec2* translation);

} // namespace platform
