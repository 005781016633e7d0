/*
 * Finds the lowest free share number and writes the picture there, either from ready PNG bytes or
 * through the bitmap's own writer.
 */
#include "app/native/ShareFolder.h"

#include <fstream>
#include <string>
#include <system_error>

std::optional<std::filesystem::path> ShareFolder::nextFile() const {
    std::error_code ec;
    // An existing folder is no error here, so later saves pass too.
    std::filesystem::create_directories(folder_, ec);
    if (ec) return std::nullopt;
    // With share-1.png and share-3.png present, the gap share-2.png is returned.
    for (int n = 1;; ++n) {
        std::filesystem::path file = folder_ / ("share-" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(file, ec)) return file;
    }
}

std::optional<std::filesystem::path> ShareFolder::savePng(const platform::Bytes& png) const {
    std::optional<std::filesystem::path> file = nextFile();
    if (!file) return std::nullopt;
    std::ofstream out(*file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Checked after close, which flushes, so late write errors count as well as a failed open.
    if (!out) return std::nullopt;
    return file;
}

std::optional<std::filesystem::path> ShareFolder::savePng(
    const platform::BitmapData& bitmap) const {
    std::optional<std::filesystem::path> file = nextFile();
    if (!file || !bitmap.writePng(file->string())) return std::nullopt;
    return file;
}
