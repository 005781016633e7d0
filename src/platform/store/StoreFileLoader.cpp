/*
 * Loads a store's file and sorts the result into three cases. A missing file gives a default
 * store. A file whose contents cannot serve is renamed out of the way, which keeps it for
 * inspection. A file that cannot be read stays where it is, and its store is marked not writable
 * so that Store::flush() refuses to replace it.
 */
#include "platform/store/StoreFileLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "platform/app/Log.h"
#include "platform/codec/BoundedJson.h"

namespace platform {

namespace {

// Why the file's contents cannot be the store.
struct Corrupt {
    std::string why;
};
// Why the file could not be read at all.
struct Unreadable {
    std::string why;
};
using Contents = std::variant<std::string, Corrupt, Unreadable>;

std::string describe(int failure) {
    return std::error_code(failure, std::generic_category()).message();
}

// Reads what is there, refusing anything but a regular file of bounded size; opening without
// blocking keeps a FIFO from stalling start-up.
Contents readStoreBytes(int fd) {
    struct stat info {};
    // Asks the open descriptor again, because the path may have come to name something else since
    // the check before opening.
    if (fstat(fd, &info) != 0) return Unreadable{describe(errno)};
    if (!S_ISREG(info.st_mode)) return Corrupt{"it is not a regular file"};
    const std::string tooLarge =
        "it is larger than " + std::to_string(kMaxStoreFileBytes) + " bytes";
    if (static_cast<std::size_t>(info.st_size) > kMaxStoreFileBytes) return Corrupt{tooLarge};
    std::string text;
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Unreadable{describe(errno)};
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
        // The size checked above is only a snapshot; a file that grows while being read is stopped
        // here, at most one buffer past the limit.
        if (text.size() > kMaxStoreFileBytes) return Corrupt{tooLarge};
    }
}

// Nullopt when nothing is at the path.
std::optional<Contents> readStoreFile(const std::filesystem::path& file) {
    struct stat entry {};
    // lstat looks at the entry itself, so a dangling link counts as present and is told apart from
    // an empty path.
    if (lstat(file.c_str(), &entry) != 0) {
        // ENOTDIR: a file stands where a folder of the path should be, so nothing is saved yet.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        return Unreadable{describe(errno)};
    }
    struct stat target {};
    // stat follows links, so a link to a regular file is read like the file.
    if (stat(file.c_str(), &target) != 0) {
        if (errno == ENOENT) return Corrupt{"it is a link to nothing"};
        return Unreadable{describe(errno)};
    }
    // Devices and FIFOs are refused before they are opened: opening one may block or act.
    if (!S_ISREG(target.st_mode)) return Corrupt{"it is not a regular file"};
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Unreadable{describe(errno)};
    Contents contents = readStoreBytes(fd);
    close(fd);
    return contents;
}

// Picks a name beside the file that nothing uses yet. At second 1700000000, "a.json" becomes
// "a.json.corrupt-1700000000", and if that is taken, the same name ending in "-2", then "-3".
std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::filesystem::path base = file;
    base += ".corrupt-";
    base += std::to_string(seconds);
    std::filesystem::path aside = base;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as taken; the rename
    // would otherwise replace it.
    for (int copy = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec));
         ++copy) {
        aside = base;
        aside += '-';
        aside += std::to_string(copy);
    }
    return aside;
}

LoadedStore moveAside(const std::filesystem::path& file, const std::string& problem) {
    const std::filesystem::path aside = freeAsideName(file);
    std::error_code ec;
    // The new name is in the same folder, so this needs no copying. If the file is a link, the
    // link moves and its target stays.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        log("store: " + file.string() + " is unusable (" + problem +
            ") and cannot be moved aside (" + ec.message() + "); starting empty");
    } else {
        log("store: " + file.string() + " is unusable (" + problem + "); moved it to " +
            aside.string() + " and starting empty");
    }
    return {};
}

}  // namespace

LoadedStore loadStoreFile(const std::filesystem::path& file) {
    const std::optional<Contents> contents = readStoreFile(file);
    if (!contents) return {};
    // Must not share the path of corrupt files: the contents may be perfectly good behind a
    // permission or disk error, so nothing is moved.
    if (const auto* unreadable = std::get_if<Unreadable>(&*contents)) {
        log("store: " + file.string() + " cannot be read (" + unreadable->why +
            "); playing on with the defaults and not saving over it");
        return {nlohmann::json::object(), false};
    }
    if (const auto* corrupt = std::get_if<Corrupt>(&*contents))
        return moveAside(file, corrupt->why);

    // Parse failures come back as a discarded value, which has to be tested before the value is
    // used.
    nlohmann::json parsed = parseBoundedJson(std::get<std::string>(*contents));
    if (parsed.is_discarded()) {
        return moveAside(file, "it is not valid JSON or nests deeper than " +
                                   std::to_string(kMaxJsonDepth) + " levels");
    }
    // Valid JSON such as [1] or 5 still cannot hold named values, and Store::flush() would refuse
    // to save it.
    if (!parsed.is_object()) return moveAside(file, "it does not hold a JSON object");
    return {std::move(parsed), true};
}

}  // namespace platform
