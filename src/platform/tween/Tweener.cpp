/*
 * Owns the running tweens and moves them along. to() files a tween in tweens_, in order of
 * creation, and in byTarget_, which finds it by its target's address. advance() works in two
 * passes: the first adds time, begins tweens and settles overwrites, the second sets values and
 * runs callbacks. Ending a tween sets finished_ and takes it out of byTarget_; it leaves tweens_
 * in dropFinished(), which waits while an advance is under way.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>

namespace platform {

std::shared_ptr<Tween> Tweener::to(const std::shared_ptr<Tweenable>& target, double seconds,
                                   const std::vector<std::pair<TweenProperty, double>>& endValues,
                                   TweenOptions options) {
    if (!target) {
        return nullptr;
    }
    const Tweenable* key = target.get();
    // The growing order number is what tells older tweens from newer ones in overwriteOlder().
    std::shared_ptr<Tween> tween(
        new Tween(target, seconds * 1000, endValues, std::move(options), ++lastOrder_));
    tweens_.push_back(tween);
    byTarget_[key].push_back(tween);
    return tween;
}

void Tweener::killTweensOf(const Tweenable* target) {
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end()) {
        return;
    }
    for (const auto& tween : found->second) {
        tween->finished_ = true;
    }
    byTarget_.erase(found);
    dropFinished();
}

void Tweener::killAll() {
    for (const auto& tween : tweens_) {
        tween->finished_ = true;
    }
    // finish() copes with the missing entries if this is called from a callback during an advance.
    byTarget_.clear();
    dropFinished();
}

bool Tweener::isTweening(const Tweenable* target) const {
    const auto found = byTarget_.find(target);
    // A dead target's tweens linger until the next advance, and its address may be reused.
    return found != byTarget_.end() &&
           std::any_of(found->second.begin(), found->second.end(),
                       [](const auto& tween) { return !tween->target_.expired(); });
}

void Tweener::advance(double nowMs) {
    // The first advance has nothing to measure from and steps by 0; so does a time that went
    // backwards.
    const double stepMs = lastAdvanceMs_ ? std::max(nowMs - *lastAdvanceMs_, 0.0) : 0.0;
    lastAdvanceMs_ = nowMs;
    advancing_ = true;
    // Tweens added by a callback lie past this count and wait for the next advance. Nothing is
    // erased meanwhile, so the indexes hold.
    const size_t runnable = tweens_.size();
    // Every tween whose delay ends now takes over its properties before any value is set, so
    // an older tween cannot move a property for one more frame or complete on it.
    for (size_t i = 0; i < runnable; ++i) {
        Tween& tween = *tweens_[i];
        if (tween.finished_) {
            continue;
        }
        const auto target = tween.target_.lock();
        if (!target) {
            finish(tween);
            continue;
        }
        if (tween.paused_) {
            continue;
        }
        // The whole step counts, even for a tween made midway: advances at 100 and 116 give 16 ms
        // to one made at 110.
        tween.elapsedMs_ += stepMs;
        if (!tween.started_ && tween.delayPassed()) {
            tween.begin(*target);
            if (tween.options_.overwrite) {
                overwriteOlder(tween);
            }
        }
    }
    for (size_t i = 0; i < runnable; ++i) {
        // A copy, since a callback that calls to() may reallocate tweens_.
        const std::shared_ptr<Tween> tween = tweens_[i];
        const auto target = tween->target_.lock();
        // Tested afresh because a callback earlier in this pass may have killed or paused this
        // tween. delayPassed() holds back one that was restarted and is in its delay again.
        if (tween->finished_ || !target || tween->paused_ || !tween->started_ ||
            !tween->delayPassed()) {
            continue;
        }
        tween->render(*target);
        if (tween->reachedEnd()) {
            tween->completed_ = true;
            // Finished before the callback, which therefore finds the tween over: restart()
            // returns false and isTweening() no longer counts it.
            finish(*tween);
            // Moved out, so whatever the callback captured is released after the call even if
            // someone still holds the tween.
            if (const auto onComplete = std::move(tween->options_.onComplete)) {
                onComplete();
            }
        }
    }
    advancing_ = false;
    dropFinished();
}

void Tweener::overwriteOlder(const Tween& newer) {
    const auto found = byTarget_.find(newer.key_);
    if (found == byTarget_.end()) {
        return;
    }
    // Collected first, because finish() erases from the very list being walked.
    std::vector<std::shared_ptr<Tween>> emptied;
    for (const auto& older : found->second) {
        if (older->order_ >= newer.order_) {
            continue;
        }
        for (const auto& track : newer.tracks_) {
            // Only shared properties are taken: an older tween of X and Alpha keeps Alpha when the
            // newer one drives X. Paused and delayed tweens lose theirs too.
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
    const auto found = byTarget_.find(tween.key_);
    if (found == byTarget_.end()) {
        return;
    }
    std::erase_if(found->second, [&tween](const auto& held) { return held.get() == &tween; });
    // Dropping the empty list keeps byTarget_ from gathering addresses of targets with no tweens
    // left.
    if (found->second.empty()) {
        byTarget_.erase(found);
    }
}

void Tweener::dropFinished() {
    // While advancing, the loop walks tweens_ by index; it tidies up once done.
    if (!advancing_) {
        std::erase_if(tweens_, [](const auto& tween) { return tween->finished_; });
    }
}

}  // namespace platform
