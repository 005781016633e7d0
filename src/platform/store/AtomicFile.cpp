#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::string describe(const char* step, const std::filesystem::path& path, int failure) {
    return std::string(step) + " " + path.string() + ": " +
           std::error_code(failure, std::generic_category()).message();
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Fills and syncs the open temp file.
bool fillTemp(int fd, const std::filesystem::path& temp, std::string_view contents,
              std::string& error) {
    // The umask cannot widen 0600, but a temp file left by a crash may have another mode.
    if (fchmod(fd, 0600) != 0) {
        error = describe("cannot chmod", temp, errno);
        return false;
    }
    if (!writeAll(fd, contents)) {
        error = describe("cannot write", temp, errno);
        return false;
    }
    if (fsync(fd) != 0) {
        error = describe("cannot sync", temp, errno);
        return false;
    }
    return true;
}

// A temp file that is no regular file (a folder or a link, left by hand or by another program)
// would make every save fail. A link or the like holds nothing of ours and goes; a folder is
// moved aside with what it holds.
bool clearTemp(const std::filesystem::path& temp, std::string& error) {
    struct stat info {};
    if (lstat(temp.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    if (!S_ISDIR(info.st_mode)) {
        if (unlink(temp.c_str()) == 0) return true;
        error = describe("cannot remove", temp, errno);
        return false;
    }
    for (int copy = 1;; ++copy) {
        std::filesystem::path aside = temp;
        aside += ".stale-" + std::to_string(copy);
        if (lstat(aside.c_str(), &info) == 0) continue;
        if (rename(temp.c_str(), aside.c_str()) == 0) return true;
        error = describe("cannot move aside", temp, errno);
        return false;
    }
}

// Writes the temp file completely or removes it.
bool writeTemp(const std::filesystem::path& temp, std::string_view contents, std::string& error) {
    if (!clearTemp(temp, error)) return false;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = describe("cannot create", temp, errno);
        return false;
    }
    bool ok = fillTemp(fd, temp, contents, error);
    if (close(fd) != 0 && ok) {
        error = describe("cannot close", temp, errno);
        ok = false;
    }
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace

std::filesystem::path atomicTempPath(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
}

bool replaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           std::string& error) {
    const std::filesystem::path temp = atomicTempPath(target);
    if (!writeTemp(temp, contents, error)) return false;
    if (rename(temp.c_str(), target.c_str()) != 0) {
        error = describe("cannot rename over", target, errno);
        unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder entry is on disk.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = describe("cannot open folder", folder, errno);
        return false;
    }
    bool synced = fsync(dirFd) == 0;
    if (!synced) error = describe("cannot sync folder", folder, errno);
    close(dirFd);
    return synced;
}

}  // namespace platform
