#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/codec/Bytes.h"
#include "platform/graphics/BitmapData.h"

// How a bitmap crosses to the native side: {"width": w, "height": h, "png": Base64 of a PNG
// file}, since native calls take JSON values only.
class ZPNativeBitmap {
public:
    // Null when the bitmap cannot be encoded.
    static nlohmann::json toJson(const platform::BitmapData& bitmap);
    // The PNG file of a bitmap value; none unless the value has that form and its PNG decodes
    // to the size it states.
    static std::optional<platform::Bytes> pngFrom(const nlohmann::json& value);
};
