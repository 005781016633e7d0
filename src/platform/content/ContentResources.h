#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/BitmapData.h"

namespace platform {

// Named resources of the content that are neither clips nor sounds: raw bytes (font
// descriptors) and decoded bitmaps (glyph sheets).
class ContentResources {
public:
    void putBytes(const std::string& name, std::string bytes);
    void putBitmap(const std::string& name, std::shared_ptr<BitmapData> bitmap);

    // Nothing for an unknown name.
    std::optional<std::string> bytes(const std::string& name) const;
    std::shared_ptr<BitmapData> bitmap(const std::string& name) const;

private:
    std::map<std::string, std::string> bytes_;
    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps_;
};

}  // namespace platform
