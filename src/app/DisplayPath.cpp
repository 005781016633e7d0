/*
 * Finds display objects by a dotted path and describes a display tree as JSON. A path is walked
 * from the given root one container at a time, each step a child's name or "#N", and a step that
 * finds nothing ends the walk with null.
 */
#include "app/DisplayPath.h"

#include <charconv>
#include <sstream>

#include "platform/display/Clip.h"
#include "platform/display/DisplayObjectContainer.h"

using namespace platform;

namespace {

// "#N" names the child at index N (0 is the bottom one), for objects that have no name.
DisplayObject* childAtIndex(const DisplayObjectContainer& container, const std::string& digits) {
    int index = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The digits must be used up to the end: "#2" gives 2, while "#", "#2x" and a number too large
    // for int give null. A negative number parses and is stopped by the range test below.
    if (ec != std::errc() || end != digits.data() + digits.size()) return nullptr;
    return index >= 0 && index < container.numChildren() ? container.getChildAt(index) : nullptr;
}

}  // namespace

DisplayObject* resolveDisplayPath(DisplayObject& root, const std::string& path) {
    DisplayObject* node = &root;
    std::istringstream steps(path);
    std::string step;
    // An empty path yields no step and returns the root itself. A name that contains a dot cannot
    // be written as a step, but the child's index can.
    while (node && std::getline(steps, step, '.')) {
        auto* container = dynamic_cast<DisplayObjectContainer*>(node);
        if (!container) return nullptr;
        node = step.starts_with('#') ? childAtIndex(*container, step.substr(1))
                                     : container->getChildByName(step);
    }
    return node;
}

bool isShownOnStage(const DisplayObject& object) {
    // Only the visible flags count, the object's own and those of its ancestors; an alpha of 0
    // does not hide it here.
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
    // Tested as a pointer, so an empty text is still written; the key is missing only when the
    // object gives no text at all.
    if (const std::string* text = object.displayedText()) j["text"] = *text;
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        nlohmann::json children = nlohmann::json::array();
        // Recurses down to the leaves, keeping the order of children() in the array.
        for (const auto& c : container->children()) children.push_back(dumpDisplayTree(*c));
        j["children"] = std::move(children);
    }
    return j;
}
