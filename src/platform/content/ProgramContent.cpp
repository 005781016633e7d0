/*
 * Chooses between the installed content folders and the build tree's, based on where the
 * executable lies.
 */
#include "platform/content/ProgramContent.h"

namespace platform {

ContentFolders programContentFolders(const std::filesystem::path& executable,
                                     const ContentFolders& besideExecutable,
                                     const ContentFolders& buildTree) {
    if (executable.empty()) return buildTree;
    const std::filesystem::path home = executable.parent_path();
    // Normalizing is purely textual: /opt/game/bin with ../share gives /opt/game/share.
    ContentFolders installed{(home / besideExecutable.authored).lexically_normal(),
                             (home / besideExecutable.generated).lexically_normal()};
    std::error_code ec;
    // Only the authored folder decides; the generated one is not checked.
    if (std::filesystem::is_directory(installed.authored, ec)) return installed;
    return buildTree;
}

std::filesystem::path runningExecutable() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path makes programContentFolders fall back to the build tree.
    return ec ? std::filesystem::path() : path;
}

}  // namespace platform
