#pragma once

#include "platform/app/Runtime.h"
#include "platform/content/ContentLoader.h"

// Loads the content into the runtime and shows its root clip. Problems are logged as they are
// found; the program goes on with what loaded.
void showContent(platform::ContentLoader& loader, const platform::StageSettings& settings,
                 platform::Runtime& runtime, platform::ContentResources& resources,
                 platform::ContentReport& report);
