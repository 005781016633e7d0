/*
 * Builds, combines and inverts 2D affine transforms and measures rectangles under them.
 * fromTransform scales first, then rotates, then moves.
 */
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

Matrix Matrix::fromTransform(double x, double y, double scaleX, double scaleY,
                             double rotationDegrees) {
    if (rotationDegrees == 0) return {scaleX, 0, 0, scaleY, x, y};
    double r = rotationDegrees * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

// The product applies o first and this matrix second, so swapping the operands changes the result.
Matrix Matrix::operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Matrix Matrix::inverted() const {
    double det = a * d - b * c;
    // A flattening matrix has no inverse; returning only an offset avoids a division by 0.
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::applyToRect(const Rect& r) const {
    // Rotation can make any corner the outermost, so all four are compared: a 10 by 20 rectangle
    // turned by 90 degrees measures 20 by 10.
    Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                  apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rt = p[0].x, bt = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rt = std::max(rt, q.x);
        bt = std::max(bt, q.y);
    }
    return {l, t, rt - l, bt - t};
}

}  // namespace platform
