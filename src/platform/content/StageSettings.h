#pragma once

#include <string>

namespace platform {

// The authored stage of stage.json.
struct StageSettings {
    int width = 1136;
    int height = 640;
    double frameRate = 60;
    std::string rootClass = "Stage";
};

}  // namespace platform
