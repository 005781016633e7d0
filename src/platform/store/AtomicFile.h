#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The name of the scratch file a replace of `target` writes first.
std::filesystem::path atomicTempPath(const std::filesystem::path& target);

// Replaces `target` with `contents` (mode 0600) so that a crash at any instant leaves either the
// old or the new complete file: writes a temp file in the same folder, syncs it, renames it over
// the target and syncs the folder. The folder must exist. On failure the target is untouched, no
// temp file is left, and `error` says what went wrong.
bool replaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           std::string& error);

}  // namespace platform
