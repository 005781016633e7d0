/*
 * Holds the timing and the property tracks of one tween. The Tweener adds to elapsedMs_, calls
 * begin() once when the delay has passed, then render() on its advances until reachedEnd().
 * Elapsed time includes the delay, so the played part is elapsedMs_ less delayMs_. Start values
 * are read in begin() and not at creation, so the tween sets out from wherever the target is by
 * then.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

namespace platform {
namespace {

// Frame times are sums of 1000/60; a tween due on a frame must end on it, not one later.
constexpr double kTimeSlackMs = 1e-6;

}  // namespace

Tween::Tween(std::weak_ptr<Tweenable> target, double durationMs,
             const std::vector<std::pair<TweenProperty, double>>& endValues, TweenOptions options,
             std::uint64_t order)
    : target_(std::move(target)),
      durationMs_(std::max(durationMs, 0.0)),
      delayMs_(std::max(options.delaySeconds * 1000, 0.0)),
      options_(std::move(options)),
      order_(order) {
    for (const auto& [property, end] : endValues) {
        // The start of 0 only fills the place until begin() reads the real one.
        tracks_.push_back({property, 0, end});
    }
}

bool Tween::restart() {
    if (finished_) {
        return false;
    }
    // started_ stays set, so begin() does not run again and older tweens are not overwritten a
    // second time.
    elapsedMs_ = 0;
    paused_ = false;
    return true;
}

double Tween::progress() const {
    if (completed_) {
        return 1;
    }
    if (!delayPassed()) {
        return 0;
    }
    // Avoids dividing by zero for a tween without duration.
    if (durationMs_ == 0) {
        return 1;
    }
    return std::clamp((elapsedMs_ - delayMs_) / durationMs_, 0.0, 1.0);
}

bool Tween::delayPassed() const {
    return elapsedMs_ >= delayMs_ - kTimeSlackMs;
}

bool Tween::reachedEnd() const {
    // 250 ms is 15 frames of 1000/60; if their sum comes out a hair below 250, the slack still
    // ends the tween on the 15th.
    return elapsedMs_ >= delayMs_ + durationMs_ - kTimeSlackMs;
}

void Tween::begin(const Tweenable& target) {
    // tweenGet fills in track.start while its result decides whether the track stays.
    std::erase_if(
        tracks_, [&target](Track& track) { return !target.tweenGet(track.property, track.start); });
    // Runs after the start values are read, since the held position is worked out from the scale's
    // start.
    if (options_.scaleAbout) {
        holdScalePoint(target, TweenProperty::ScaleX, TweenProperty::X, options_.scaleAbout->x);
        holdScalePoint(target, TweenProperty::ScaleY, TweenProperty::Y, options_.scaleAbout->y);
    }
    started_ = true;
}

void Tween::holdScalePoint(const Tweenable& target, TweenProperty scale, TweenProperty position,
                           double point) {
    const auto scaleTrack = std::find_if(tracks_.begin(), tracks_.end(),
                                         [scale](const Track& t) { return t.property == scale; });
    double start = 0;
    // Without a scale track on this axis, any X/Y end value given plays as it is. A start of 0
    // would divide by zero below.
    if (scaleTrack == tracks_.end() || scaleTrack->start == 0 ||
        !target.tweenGet(position, start)) {
        return;
    }
    // The position is linear in the scale, so a plain track with the same ease holds the point.
    const double end = point - scaleTrack->end / scaleTrack->start * (point - start);
    std::erase_if(tracks_, [position](const Track& t) { return t.property == position; });
    tracks_.push_back({position, start, end});
}

void Tween::render(Tweenable& target) const {
    // Sets the end values themselves, free of rounding. It also takes every tween of zero
    // duration, so the division below never sees 0.
    if (reachedEnd()) {
        for (const Track& track : tracks_) {
            target.tweenSet(track.property, track.end);
        }
        return;
    }
    const double eased = applyEase(options_.ease, (elapsedMs_ - delayMs_) / durationMs_);
    for (const Track& track : tracks_) {
        target.tweenSet(track.property, track.start + (track.end - track.start) * eased);
    }
}

bool Tween::release(TweenProperty property) {
    const auto removed =
        std::erase_if(tracks_, [property](const Track& t) { return t.property == property; });
    // False for a tween that had no tracks already, so losing the last one is reported just once.
    return removed > 0 && tracks_.empty();
}

}  // namespace platform
