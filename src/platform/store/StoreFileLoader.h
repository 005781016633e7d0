#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace platform {

// The largest store file read; the game's own stores are a few KiB.
inline constexpr std::size_t kMaxStoreFileBytes = std::size_t{4} * 1024 * 1024;

struct LoadedStore {
    nlohmann::json data = nlohmann::json::object();
    // False when a file is there that could not be read: saving over it would lose it.
    bool writable = true;
};

// Reads a store file into a JSON object. A missing file gives an empty object. A file that was
// read and holds no JSON object (or nests too deep), and anything in its place that is not a
// regular file of at most kMaxStoreFileBytes, is corrupt: it is renamed to
// "<file>.corrupt-<unix seconds>" (kept for inspection), logged in one line, and an empty object
// is returned. A file that cannot be read (permissions, I/O error) stays where it is, logged in
// one line; its store starts empty and is never saved.
LoadedStore loadStoreFile(const std::filesystem::path& file);

}  // namespace platform
