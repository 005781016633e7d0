#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/TweenOptions.h"
#include "platform/tween/Tweenable.h"

namespace platform {

// One running tween, made by Tweener::to. Its time is the Tweener's: pausing, resuming and
// restarting between two advances act from the time of the earlier one.
class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // A paused tween keeps its place; its remaining time plays once resumed.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    // Back to the beginning, delay included, and playing; start values already read are kept.
    // False once the tween has finished.
    bool restart();
    bool paused() const { return paused_; }
    // Fraction of the duration played: 0 during the delay, 1 once complete.
    double progress() const;
    // Completed, killed, overwritten away or its target gone; a finished tween never runs again.
    bool finished() const { return finished_; }

private:
    friend class Tweener;
    friend class Tweenable;

    struct Track {
        TweenProperty property;
        double start;
        double end;
    };

    Tween(std::weak_ptr<Tweenable> target, double durationMs,
          const std::vector<std::pair<TweenProperty, double>>& endValues, TweenOptions options,
          std::uint64_t order);

    bool delayPassed() const;
    bool reachedEnd() const;
    // Reads the start values, dropping properties the target lacks.
    void begin(const Tweenable& target);
    void holdScalePoint(const Tweenable& target, TweenProperty scale, TweenProperty position,
                        double point);
    // Sets the values for the current time.
    void render(Tweenable& target) const;
    // True when this took the tween's last property.
    bool release(TweenProperty property);

    std::weak_ptr<Tweenable> target_;
    double durationMs_;
    double delayMs_;
    TweenOptions options_;
    std::uint64_t order_;
    std::vector<Track> tracks_;
    double elapsedMs_ = 0;
    bool started_ = false;
    bool paused_ = false;
    bool completed_ = false;
    bool finished_ = false;
};

}  // namespace platform
