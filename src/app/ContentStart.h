#pragma once

#include <future>

#include "platform/app/Runtime.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentReport.h"
#include "platform/content/ContentResources.h"
#include "platform/display/Library.h"
#include "platform/sound/SoundLibrary.h"

// What the content loader fills, on a thread of its own while the runtime starts and the window
// opens. The registries are its own until the game thread takes them over.
struct LoadedContent {
    platform::Library library;
    platform::SoundLibrary sounds;
    platform::ContentResources resources;
    platform::ContentReport report;
};

// Loads the content alongside the caller, or when the result is first asked for (headless,
// nothing opens meanwhile and a thread of its own measured slower; the web has no threads).
std::future<LoadedContent> startLoading(platform::ContentLoader& loader, bool alongside);

// Hands the loaded content to the runtime and shows its root clip. Problems are logged as they
// are found; the program goes on with what loaded.
void showContent(platform::ContentLoader& loader, const platform::StageSettings& settings,
                 platform::Runtime& runtime, LoadedContent& content,
                 platform::ContentReport& report);
