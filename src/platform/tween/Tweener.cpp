#include "platform/tween/Tweener.h"

#include <algorithm>

namespace platform {

std::shared_ptr<Tween> Tweener::to(const std::shared_ptr<Tweenable>& target, double seconds,
                                   const std::vector<std::pair<TweenProperty, double>>& endValues,
                                   TweenOptions options) {
    if (!target) {
        return nullptr;
    }
    Tweenable& held = *target;
    std::shared_ptr<Tween> tween(
        new Tween(target, seconds * 1000, endValues, std::move(options), ++lastOrder_));
    tweens_.add(tween);
    held.tweens_.push_back(tween);
    return tween;
}

void Tweener::killTweensOf(Tweenable* target) {
    if (!target) {
        return;
    }
    for (const auto& tween : target->tweens_) {
        tween->finished_ = true;
    }
    target->tweens_.clear();
    tweens_.sweep();
}

void Tweener::killAll() {
    for (const auto& tween : tweens_.entries()) {
        if (!tween->finished_) {
            finish(*tween);
        }
    }
    tweens_.sweep();
}

bool Tweener::isTweening(const Tweenable* target) const {
    return target && !target->tweens_.empty();
}

void Tweener::advance(double nowMs) {
    const double stepMs = lastAdvanceMs_ ? std::max(nowMs - *lastAdvanceMs_, 0.0) : 0.0;
    lastAdvanceMs_ = nowMs;
    // Every tween whose delay ends now takes over its properties before any value is set, so
    // an older tween cannot move a property for one more frame or complete on it.
    tweens_.walk([stepMs, this](const std::shared_ptr<Tween>& entry) {
        Tween& tween = *entry;
        const auto target = tween.target_.lock();
        if (!target || tween.paused_) {
            return;
        }
        tween.elapsedMs_ += stepMs;
        if (!tween.started_ && tween.delayPassed()) {
            tween.begin(*target);
            if (tween.options_.overwrite) {
                overwriteOlder(tween, *target);
            }
        }
    });
    tweens_.walk([](const std::shared_ptr<Tween>& entry) {
        // The tween, not its slot: a completion may add tweens and move the slots, while the list
        // keeps the tween itself until the walk ends.
        Tween& tween = *entry;
        const auto target = tween.target_.lock();
        if (!target || tween.paused_ || !tween.started_ || !tween.delayPassed()) {
            return;
        }
        tween.render(*target);
        if (tween.reachedEnd()) {
            tween.completed_ = true;
            finish(tween);
            if (const auto onComplete = std::move(tween.options_.onComplete)) {
                onComplete();
            }
        }
    });
}

void Tweener::overwriteOlder(const Tween& newer, Tweenable& target) {
    std::vector<std::shared_ptr<Tween>> emptied;
    for (const auto& older : target.tweens_) {
        if (older->order_ >= newer.order_) {
            continue;
        }
        for (const auto& track : newer.tracks_) {
            if (older->release(track.property)) {
                emptied.push_back(older);
            }
        }
    }
    for (const auto& tween : emptied) {
        finish(*tween);
    }
}

void Tweener::finish(Tween& tween) {
    tween.finished_ = true;
    if (const auto target = tween.target_.lock()) {
        std::erase_if(target->tweens_, [&tween](const auto& held) { return held.get() == &tween; });
    }
}

}  // namespace platform
