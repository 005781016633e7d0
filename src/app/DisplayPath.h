#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/display/DisplayObject.h"

// Instance names from the root joined by "."; a step "#N" is the child at index N. nullptr when
// a step names nothing.
platform::DisplayObject* resolveDisplayPath(platform::DisplayObject& root, const std::string& path);
// Visible itself and through all its ancestors.
bool isShownOnStage(const platform::DisplayObject& object);
// The subtree as JSON: name, class, visible, transform, page, pages, text, children.
nlohmann::json dumpDisplayTree(const platform::DisplayObject& object);
