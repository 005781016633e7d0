#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/containers/SweptList.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/Tweenable.h"

namespace platform {

// Runs every tween of the program. Its time is the one given to advance(), which the main loop
// calls once per frame before the frame listeners run; a tween made between two advances counts
// its time from the earlier one, so it first moves on the next.
class Tweener {
public:
    Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;
    // Ends every tween, so none stays with its target, where a completion that holds the target
    // would keep both alive.
    ~Tweener() { killAll(); }

    // Tweens the target's properties to the end values over the given time. Start values are
    // read once the delay has passed. The target is held weakly: its tweens end with it, without
    // completing. Null when there is no target.
    std::shared_ptr<Tween> to(const std::shared_ptr<Tweenable>& target, double seconds,
                              const std::vector<std::pair<TweenProperty, double>>& endValues,
                              TweenOptions options = {});

    // Stop without completing.
    void killTweensOf(Tweenable* target);
    void killAll();
    // Any tween of the target not yet finished, delayed and paused ones included.
    bool isTweening(const Tweenable* target) const;

    // Steps every tween to nowMs and runs completion callbacks, each right after its tween's final
    // values are set. Tweens made meanwhile, from callbacks included, wait for the next advance.
    void advance(double nowMs);

private:
    static bool isFinished(const std::shared_ptr<Tween>& tween) { return tween->finished_; }
    void overwriteOlder(const Tween& newer, Tweenable& target);
    // Marks it finished and takes it from its target's tweens.
    static void finish(Tween& tween);

    // In the order they were made, which is also the order they run in; a finished tween is
    // marked by that, and swept once no advance is walking the list.
    SweptList<std::shared_ptr<Tween>, &Tweener::isFinished> tweens_;
    std::optional<double> lastAdvanceMs_;
    std::uint64_t lastOrder_ = 0;
};

}  // namespace platform
