/*
 * Resolves relative content names against the roots in order and reads files whole into memory.
 */
#include "platform/content/ContentSearchPath.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::filesystem::path> ContentSearchPath::find(const std::string& relative) const {
    for (const auto& root : roots_) {
        // The error_code overload keeps an unreadable folder from throwing; it counts as not
        // having the file.
        std::error_code ec;
        auto candidate = root / relative;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    // Binary mode keeps PNG and other bytes unchanged on platforms that translate line ends. An
    // empty file gives an empty string, not nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

}  // namespace platform
