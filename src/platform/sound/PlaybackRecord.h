#pragma once

#include <string>

namespace platform {

// One play() request as the game made it, kept so a driver or a test can see what was heard.
struct PlaybackRecord {
    std::string name;
    double volume = 1.0;
    double startMs = 0.0;
    int loops = 0;

    bool operator==(const PlaybackRecord&) const = default;
};

}  // namespace platform
