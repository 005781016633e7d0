#pragma once

#include "platform/geom/Matrix.h"

namespace platform {

// Where an object lands in the frame. While the transforms down the tree only translate, the
// translation is also kept as whole pixels plus a fraction: siblings a whole number of pixels
// apart then have the very same fraction and snap alike, however the sum would round.
class FrameTransform {
public:
    FrameTransform() = default;
    explicit FrameTransform(const Matrix& m);

    // This transform followed by a child's local one.
    FrameTransform then(const Matrix& local) const;

    const Matrix& matrix() const { return matrix_; }
    bool translationOnly() const { return translationOnly_; }
    // The whole pixel nearest to the translation; meaningful when translationOnly().
    int snappedX() const { return int(wholeX_) + (fractionX_ >= 0.5 ? 1 : 0); }
    int snappedY() const { return int(wholeY_) + (fractionY_ >= 0.5 ? 1 : 0); }

private:
    void splitTranslation();

    Matrix matrix_;
    bool translationOnly_ = true;
    double wholeX_ = 0, wholeY_ = 0;
    double fractionX_ = 0, fractionY_ = 0;
};

}  // namespace platform
