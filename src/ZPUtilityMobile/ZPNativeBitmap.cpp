/*
 * Packs a bitmap into a JSON value and checks such a value on the way back. Cairo does the PNG
 * work through two stream callbacks, so the file stays in memory: appendBytes collects what Cairo
 * writes and readBytes supplies what it reads. pngFrom decodes the image only to check it, and
 * returns the PNG bytes rather than pixels.
 */
#include "ZPUtilityMobile/ZPNativeBitmap.h"

#include <cairo.h>

#include <cstring>
#include <memory>

#include "platform/codec/Base64.h"

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<platform::Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct ByteReader {
    const platform::Bytes& bytes;
    std::size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<ByteReader*>(closure);
    // The offset never passes the size, so the subtraction cannot wrap. A request for 8 bytes with
    // 5 left fails as a whole, which makes a cut-off file a decoding error.
    if (in->bytes.size() - in->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, in->bytes.data() + in->offset, length);
    in->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

nlohmann::json ZPNativeBitmap::toJson(const platform::BitmapData& bitmap) {
    platform::Bytes png;
    cairo_surface_flush(bitmap.surface());
    if (cairo_surface_write_to_png_stream(bitmap.surface(), appendBytes, &png) !=
        CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return {{"width", bitmap.width()},
            {"height", bitmap.height()},
            {"png", platform::base64Encode(png)}};
}

std::optional<platform::Bytes> ZPNativeBitmap::pngFrom(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    auto width = value.find("width");
    auto height = value.find("height");
    auto png = value.find("png");
    if (width == value.end() || !width->is_number_integer() || height == value.end() ||
        !height->is_number_integer() || png == value.end() || !png->is_string()) {
        return std::nullopt;
    }
    std::optional<platform::Bytes> bytes = platform::base64Decode(png->get<std::string>());
    if (!bytes) return std::nullopt;
    ByteReader reader{*bytes};
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> decoded(
        cairo_image_surface_create_from_png_stream(readBytes, &reader), cairo_surface_destroy);
    // Cairo returns a surface object even when decoding fails, so the status has to be tested, not
    // the pointer, and before the sizes are compared. A 64 by 32 picture stated as 32 by 64 is
    // refused.
    if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(decoded.get()) != width->get<int>() ||
        cairo_image_surface_get_height(decoded.get()) != height->get<int>()) {
        return std::nullopt;
    }
    return bytes;
}
