#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rect.h"

namespace platform {

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Position, scale and a clockwise rotation in degrees (y grows downwards).
    static Matrix fromTransform(double x, double y, double scaleX, double scaleY,
                                double rotationDegrees);

    // this applied after other: (this * other)(p) = this(other(p)).
    Matrix operator*(const Matrix& other) const;
    Matrix inverted() const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Axis-aligned bounds of a transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    bool operator==(const Matrix&) const = default;
};

}  // namespace platform
