#pragma once

#include <memory>
#include <vector>

namespace platform {

class Tween;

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

// A target keeps its own unfinished tweens, so they end with it and are found without a table.
class Tweenable {
public:
    Tweenable() = default;
    Tweenable(const Tweenable&) = delete;
    Tweenable& operator=(const Tweenable&) = delete;
    // Its tweens finish without completing.
    virtual ~Tweenable();

    // False when the target has no such property.
    virtual bool tweenGet(TweenProperty property, double& value) const = 0;
    virtual void tweenSet(TweenProperty property, double value) = 0;

private:
    friend class Tweener;
    // Oldest first.
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace platform
