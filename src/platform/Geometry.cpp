/*
 * 2D affine matrices in row-vector form: a point is multiplied on the left, so in a*b the
 * transform a acts first. MatrixTransformation2D chains scaling about a centre, rotation about a
 * centre and translation, in that order.
 */
#include "Geometry.h"

#include <cmath>

namespace platform {

// Computes [x y 1] times the matrix; Translation(3,4) maps (1,1) to (4,5).
Vec2 Matrix2D::Apply(Vec2 p) const {
    return Vec2{p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy};
}

Matrix2D Matrix2D::Translation(float x, float y) {
    Matrix2D m;
    m.dx = x;
    m.dy = y;
    return m;
}

Matrix2D Matrix2D::Scaling(float sx, float sy) {
    Matrix2D m;
    m.m11 = sx;
    m.m22 = sy;
    return m;
}

// With m12 = s, Rotation(pi/2) maps (1,0) to (0,1).
Matrix2D Matrix2D::Rotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix2D m;
    m.m11 = c;
    m.m12 = s;
    m.m21 = -s;
    m.m22 = c;
    return m;
}

// The third column is taken as (0,0,1), so only the 2x2 parts and offsets are multiplied; a's
// offset passes through b's 2x2 part before b's own offset is added.
Matrix2D operator*(const Matrix2D& a, const Matrix2D& b) {
    Matrix2D r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
    r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
    return r;
}

Matrix2D MatrixTransformation2D(const Vec2* scalingCenter, float scalingRotation, const Vec2* scaling,
                                const Vec2* rotationCenter, float rotation, const Vec2* translation) {
    // Factors that are absent are skipped rather than multiplied in as identities: the result is
    // the same, and the common cases (no scaling centre, no scaling rotation) stay exact.
    Matrix2D m;
    if (scaling) {
        const Vec2 sc = scalingCenter ? *scalingCenter : Vec2{};
        // A nonzero scalingRotation turns the scaling axes: rotate back, scale, rotate forward,
        // all about sc.
        const bool turned = scalingRotation != 0.0f;
        m = Matrix2D::Translation(-sc.x, -sc.y);
        if (turned)
            m = m * Matrix2D::Rotation(-scalingRotation);
        m = m * Matrix2D::Scaling(scaling->x, scaling->y);
        if (turned)
            m = m * Matrix2D::Rotation(scalingRotation);
        m = m * Matrix2D::Translation(sc.x, sc.y);
    }
    // A zero rotation is skipped even when a centre is given, since it would change nothing.
    if (rotation != 0.0f) {
        const Vec2 rc = rotationCenter ? *rotationCenter : Vec2{};
        m = m * Matrix2D::Translation(-rc.x, -rc.y) * Matrix2D::Rotation(rotation) *
            Matrix2D::Translation(rc.x, rc.y);
    }
    if (translation)
        m = m * Matrix2D::Translation(translation->x, translation->y);
    return m;
}

} // namespace platform
