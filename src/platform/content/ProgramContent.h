#pragma once

#include <filesystem>

#include "platform/content/ContentSearchPath.h"

namespace platform {

// The two content folders of a program: what the authors made, and what the build's tools
// generated (sounds, fonts).
struct ContentFolders {
    std::filesystem::path authored;
    std::filesystem::path generated;

    ContentSearchPath searchPath() const { return ContentSearchPath({authored, generated}); }
};

// The folders of an installed program, when its authored folder is there relative to the
// executable's own folder; otherwise the build tree's, so a program run from where it was built
// finds the source tree's content.
ContentFolders programContentFolders(const std::filesystem::path& executable,
                                     const ContentFolders& besideExecutable,
                                     const ContentFolders& buildTree);

// The running program's executable, links resolved; empty when the system does not say.
std::filesystem::path runningExecutable();

}  // namespace platform
