#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The per-user folder for saved data: $XDG_DATA_HOME/zpcat, else ~/.local/share/zpcat.
// Nullopt when neither the variable nor a home folder is known.
std::optional<std::filesystem::path> defaultDataDir();

}  // namespace platform
