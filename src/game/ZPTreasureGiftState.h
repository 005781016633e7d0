#pragma once

#include <memory>
#include <optional>

namespace platform {
class Timer;
}

// What the running shuffle and the remembered gift time are, kept by the game session.
struct ZPTreasureGiftState {
    std::optional<double> lastGiftTime;
    std::shared_ptr<platform::Timer> shuffleTimer;
    double tickIntervalMs = 0;
    double durationMs = 0;
    // The shuffle's start on the steady clock: a wall clock set back during the shuffle
    // must not keep it spinning.
    double startedAtMs = 0;
};
