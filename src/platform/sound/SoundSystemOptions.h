#pragma once

#include <functional>

namespace platform {

struct SoundSystemOptions {
    // Never open an audio device; playbacks are only timed and recorded.
    bool headless = false;
    // The game clock in ms. Without a device it decides when sounds end; empty means the
    // system's steady clock.
    std::function<double()> nowMs;
};

}  // namespace platform
