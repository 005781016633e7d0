#include "app/DisplayPath.h"

#include <charconv>
#include <sstream>

#include "platform/display/Clip.h"
#include "platform/display/DisplayObjectContainer.h"

using namespace platform;

namespace {

// "#N" is the N-th child in drawing order (from 0): list items and cells have no names.
DisplayObject* childAtStep(const DisplayObjectContainer& container, const std::string& step) {
    if (step.size() < 2 || step[0] != '#') return container.getChildByName(step);
    int index = -1;
    const char* end = step.data() + step.size();
    auto [rest, problem] = std::from_chars(step.data() + 1, end, index);
    if (problem != std::errc() || rest != end || index < 0 || index >= container.numChildren()) {
        return nullptr;
    }
    return container.getChildAt(index);
}

}  // namespace

DisplayObject* resolveDisplayPath(DisplayObject& root, const std::string& path) {
    DisplayObject* node = &root;
    std::istringstream steps(path);
    std::string step;
    while (node && std::getline(steps, step, '.')) {
        auto* container = dynamic_cast<DisplayObjectContainer*>(node);
        node = container ? childAtStep(*container, step) : nullptr;
    }
    return node;
}

bool isShownOnStage(const DisplayObject& object) {
    for (const DisplayObject* p = &object; p; p = p->parent()) {
        if (!p->visible()) return false;
    }
    return true;
}

nlohmann::json dumpDisplayTree(const DisplayObject& object) {
    nlohmann::json j = {{"name", object.name()},
                        {"class", object.className()},
                        {"visible", object.visible()},
                        {"x", object.x()},
                        {"y", object.y()},
                        {"scaleX", object.scaleX()},
                        {"scaleY", object.scaleY()},
                        {"rotation", object.rotation()},
                        {"alpha", object.alpha()}};
    if (auto* clip = dynamic_cast<const Clip*>(&object)) {
        j["page"] = clip->currentPage();
        j["pages"] = clip->totalPages();
    }
    if (const std::string* text = object.displayedText()) j["text"] = *text;
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        nlohmann::json children = nlohmann::json::array();
        for (const auto& c : container->children()) children.push_back(dumpDisplayTree(*c));
        j["children"] = std::move(children);
    }
    return j;
}
