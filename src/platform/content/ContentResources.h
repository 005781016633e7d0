#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/BitmapData.h"

namespace platform {

// Named resources of the content that are neither clips nor sounds: raw bytes (font
// descriptors) and decoded bitmaps (glyph sheets). A bitmap may be left as its PNG file, decoded
// the first time it is asked for, so what may never be drawn costs nothing at start-up; asking
// is then for one thread only.
class ContentResources {
public:
    void putBytes(const std::string& name, std::string bytes);
    void putBitmap(const std::string& name, std::shared_ptr<BitmapData> bitmap);
    void putBitmapFile(const std::string& name, std::filesystem::path png);

    // Nothing for an unknown name, or for a file that is not a readable PNG.
    std::optional<std::string> bytes(const std::string& name) const;
    std::shared_ptr<BitmapData> bitmap(const std::string& name) const;

private:
    std::map<std::string, std::string> bytes_;
    mutable std::map<std::string, std::shared_ptr<BitmapData>> bitmaps_;
    mutable std::map<std::string, std::filesystem::path> bitmapFiles_;
};

}  // namespace platform
