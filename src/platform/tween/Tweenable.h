#pragma once

namespace platform {

// Everything a tween can drive. A target answers only the properties it has.
enum class TweenProperty {
    X,
    Y,
    ScaleX,
    ScaleY,
    Rotation,
    Alpha,
    AutoAlpha,  // alpha, with visibility following it (hidden at 0)
    Volume,
    ScrollH,
    ScrollV,
};

class Tweenable {
public:
    virtual ~Tweenable() = default;
    // False when the target has no such property.
    virtual bool tweenGet(TweenProperty property, double& value) const = 0;
    virtual void tweenSet(TweenProperty property, double value) = 0;
};

}  // namespace platform
