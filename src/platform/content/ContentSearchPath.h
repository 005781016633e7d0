#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folders content files are looked up in, in order: the authored content first, then the
// folders tools generate files into.
class ContentSearchPath {
public:
    explicit ContentSearchPath(std::vector<std::filesystem::path> roots)
        : roots_(std::move(roots)) {}

    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // The first existing file of that relative path; nothing when no folder has it.
    std::optional<std::filesystem::path> find(const std::string& relative) const;

private:
    std::vector<std::filesystem::path> roots_;
};

// The whole file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace platform
