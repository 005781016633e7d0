#pragma once

#include <filesystem>
#include <string>

// A folder of its own for one test under the system's temporary folder, removed with everything
// in it when the test is done. Tests write their scratch files here and nowhere else.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
