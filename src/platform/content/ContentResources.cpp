/*
 * Stores named byte strings and bitmaps, where a bitmap is either decoded or still a PNG path.
 * Each put replaces what the name held before, and bitmap() turns a path into a decoded entry on
 * first use.
 */
#include "platform/content/ContentResources.h"

namespace platform {

void ContentResources::putBytes(const std::string& name, std::string bytes) {
    bytes_[name] = std::move(bytes);
}

void ContentResources::putBitmap(const std::string& name, std::shared_ptr<BitmapData> bitmap) {
    // A name lives in one of the two bitmap maps at a time, so the latest put wins.
    bitmapFiles_.erase(name);
    bitmaps_[name] = std::move(bitmap);
}

void ContentResources::putBitmapFile(const std::string& name, std::filesystem::path png) {
    // Needed because bitmap() looks at decoded entries first and would go on returning the old
    // one.
    bitmaps_.erase(name);
    bitmapFiles_[name] = std::move(png);
}

std::optional<std::string> ContentResources::bytes(const std::string& name) const {
    auto it = bytes_.find(name);
    if (it == bytes_.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<BitmapData> ContentResources::bitmap(const std::string& name) const {
    if (auto it = bitmaps_.find(name); it != bitmaps_.end()) return it->second;
    auto file = bitmapFiles_.find(name);
    if (file == bitmapFiles_.end()) return nullptr;
    // Decoded once, kept whatever came of it.
    std::shared_ptr<BitmapData> decoded = BitmapData::readPng(file->second.string());
    bitmapFiles_.erase(file);
    // A failed decode is stored as null, so later calls return null without reading the file
    // again.
    bitmaps_[name] = decoded;
    return decoded;
}

}  // namespace platform
