/*
 * Tries the folder itself first and walks up to its parents only when one is missing, then creates
 * downwards as the recursion returns.
 */
#include "platform/store/PrivateDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace platform {

bool makePrivateDirectories(const std::filesystem::path& dir, std::string& error) {
    // The common case, the folder already there, costs one call.
    if (mkdir(dir.c_str(), 0700) == 0) return true;
    int failure = errno;
    // The root is its own parent, so the last test ends the recursion there.
    if (failure == ENOENT && dir.has_relative_path() && dir.parent_path() != dir) {
        if (!makePrivateDirectories(dir.parent_path(), error)) return false;
        if (mkdir(dir.c_str(), 0700) == 0) return true;
        failure = errno;
    }
    struct stat info {};
    // stat follows links, so a link to a folder counts as one.
    if (failure == EEXIST && stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    if (failure == EEXIST) failure = ENOTDIR;
    error = "cannot create folder " + dir.string() + ": " +
            std::error_code(failure, std::generic_category()).message();
    return false;
}

}  // namespace platform
