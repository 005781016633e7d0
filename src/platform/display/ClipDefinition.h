#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PlacementTransform {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
};

// One child of a clip's pages: made from a library name, present on pages first..last.
// Keys move the instance when the clip enters one of their pages.
struct Placement {
    std::string instanceName;
    std::string className;
    int firstPage = 1;
    int lastPage = 1;
    PlacementTransform transform;
    std::map<int, PlacementTransform> keys;
    // The instance name of a sibling placement that masks this one.
    std::string maskName;
    std::optional<bool> mouseEnabled;
    std::optional<bool> mouseChildren;
    // Page a nested clip starts on, and whether it plays from there.
    std::optional<int> startPage;
    std::optional<bool> playing;

    bool spans(int page) const { return page >= firstPage && page <= lastPage; }
};

// What a library clip class looks like: its pages and the placements on them. Nested clips
// that animate by themselves advance one page a frame, looping or once.
struct ClipDefinition {
    std::string className;
    int pageCount = 1;
    std::vector<Placement> placements;
    bool autoPlay = false;
    bool loop = true;
};

}  // namespace platform
