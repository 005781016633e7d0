#pragma once

#include <memory>

#include "platform/app/Runtime.h"

// A small stage that exercises drawing, touch input, tweens, timers, paged clips and sound, shown
// until the game's own content is loaded.
class TestStage {
public:
    explicit TestStage(platform::Runtime& runtime);

private:
    std::shared_ptr<platform::Timer> secondsTimer_;
};
