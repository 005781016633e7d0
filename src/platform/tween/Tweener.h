#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/Tweenable.h"

namespace platform {

// Runs every tween of the program. Its time is the one given to advance(), which the main loop
// calls once per frame before the frame listeners run; a tween made between two advances counts
// its time from the earlier one, so it first moves on the next.
class Tweener {
public:
    // Tweens the target's properties to the end values over the given time. Start values are
    // read once the delay has passed. The target is held weakly: once it is gone its tweens drop
    // without completing. Null when there is no target.
    std::shared_ptr<Tween> to(const std::shared_ptr<Tweenable>& target, double seconds,
                              const std::vector<std::pair<TweenProperty, double>>& endValues,
                              TweenOptions options = {});

    // Stop without completing.
    void killTweensOf(const Tweenable* target);
    void killAll();
    // Any tween of the target not yet finished, delayed and paused ones included.
    bool isTweening(const Tweenable* target) const;

    // Steps every tween to nowMs and runs completion callbacks, each right after its tween's final
    // values are set. Tweens made meanwhile, from callbacks included, wait for the next advance.
    void advance(double nowMs);

private:
    void overwriteOlder(const Tween& newer);
    void finish(Tween& tween);
    void dropFinished();

    // In the order they were made, which is also the order they run in.
    std::vector<std::shared_ptr<Tween>> tweens_;
    // The unfinished tweens of each target.
    std::unordered_map<const Tweenable*, std::vector<std::shared_ptr<Tween>>> byTarget_;
    std::optional<double> lastAdvanceMs_;
    std::uint64_t lastOrder_ = 0;
    bool advancing_ = false;
};

}  // namespace platform
