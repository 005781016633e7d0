#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace platform {

// Reads a store file into a JSON object. A missing file gives an empty object. A file that
// cannot be read or holds no JSON object is renamed to "<file>.corrupt-<unix seconds>" (kept for
// inspection), logged in one line, and an empty object is returned.
nlohmann::json loadStoreFile(const std::filesystem::path& file);

}  // namespace platform
