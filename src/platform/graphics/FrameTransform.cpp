/*
 * Composes placements down the tree. While both sides only translate, whole pixels and fractions
 * are summed apart and tx and ty are rebuilt from them; after any other step the split is taken
 * afresh from the product matrix.
 */
#include "platform/graphics/FrameTransform.h"

#include <cmath>

namespace platform {

namespace {

// Splits v into a whole part and a fraction in [0, 1); both steps are exact in floating point.
void split(double v, double& whole, double& fraction) {
    // Floor, not truncation, keeps the fraction from going negative: -0.25 becomes -1 and 0.75.
    whole = std::floor(v);
    fraction = v - whole;
}

void addSplit(double& whole, double& fraction, double offset) {
    double offsetWhole, offsetFraction;
    split(offset, offsetWhole, offsetFraction);
    double sum = fraction + offsetFraction;
    // Moves a full pixel out of the fractions: 0.75 + 0.5 = 1.25 leaves 0.25 and adds 1 to whole.
    double carry = std::floor(sum);
    whole += offsetWhole + carry;
    fraction = sum - carry;
}

}  // namespace

FrameTransform::FrameTransform(const Matrix& m) : matrix_(m) {
    splitTranslation();
}

void FrameTransform::splitTranslation() {
    translationOnly_ = matrix_.isTranslationOnly();
    split(matrix_.tx, wholeX_, fractionX_);
    split(matrix_.ty, wholeY_, fractionY_);
}

FrameTransform FrameTransform::then(const Matrix& local) const {
    FrameTransform t;
    t.matrix_ = matrix_ * local;
    if (translationOnly_ && local.isTranslationOnly()) {
        t.wholeX_ = wholeX_;
        t.fractionX_ = fractionX_;
        t.wholeY_ = wholeY_;
        t.fractionY_ = fractionY_;
        addSplit(t.wholeX_, t.fractionX_, local.tx);
        addSplit(t.wholeY_, t.fractionY_, local.ty);
        t.translationOnly_ = true;
        t.matrix_.tx = t.wholeX_ + t.fractionX_;
        t.matrix_.ty = t.wholeY_ + t.fractionY_;
    } else {
        t.splitTranslation();
    }
    return t;
}

}  // namespace platform
