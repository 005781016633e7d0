/*
 * Marks the target's listed tweens finished on destruction; completed_ stays unset and no
 * onComplete runs.
 */
#include "platform/tween/Tweenable.h"

#include "platform/tween/Tween.h"

namespace platform {

Tweenable::~Tweenable() {
    for (const auto& tween : tweens_) tween->finished_ = true;
}

}  // namespace platform
