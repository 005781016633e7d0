#pragma once

#include <nlohmann/json.hpp>

#include "platform/app/Runtime.h"
#include "platform/content/ContentResources.h"

// The root clip's first-frame script: runs once the authored content is on stage, before the
// first frame is drawn. The native halves must be registered before it runs.
void runGameEntry(platform::Runtime& runtime, const platform::ContentResources& resources);

// The global object's fields, for the driver's `state` answer.
void reportGlobalState(nlohmann::json& state);
