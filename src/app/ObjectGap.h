#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/display/DisplayObject.h"

// The driver's `gap`: two objects of the stage each drawn alone at its place (whatever its own
// visibility) on a transparent stage-sized picture, and the distance between their opaque
// pixels. With a file, both are written drawn together over a checkerboard, cut to their boxes
// and a margin. Answers {"gap": G} (null when either draws nothing opaque) or {"error": ...}.
nlohmann::json measureObjectGap(const platform::DisplayObject& a, const platform::DisplayObject& b,
                                int stageWidth, int stageHeight, const std::string& file);
