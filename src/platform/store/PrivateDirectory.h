#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Makes sure `dir` exists, creating each missing folder with mode 0700. On failure returns
// false and describes why in `error`.
bool makePrivateDirectories(const std::filesystem::path& dir, std::string& error);

}  // namespace platform
