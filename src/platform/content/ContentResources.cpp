#include "platform/content/ContentResources.h"

namespace platform {

void ContentResources::putBytes(const std::string& name, std::string bytes) {
    bytes_[name] = std::move(bytes);
}

void ContentResources::putBitmap(const std::string& name, std::shared_ptr<BitmapData> bitmap) {
    bitmaps_[name] = std::move(bitmap);
}

std::optional<std::string> ContentResources::bytes(const std::string& name) const {
    auto it = bytes_.find(name);
    if (it == bytes_.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<BitmapData> ContentResources::bitmap(const std::string& name) const {
    auto it = bitmaps_.find(name);
    return it == bitmaps_.end() ? nullptr : it->second;
}

}  // namespace platform
