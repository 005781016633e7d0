/*
 * Loads an SVG document through librsvg and draws it with cairo as vector art. Both loaders end in
 * adopt, which settles the document's size once and refuses a document without one, so an existing
 * object has a handle and a positive width and height. Bounds and drawing use the same rectangle,
 * moved by the origin, so the art fills what it reports.
 */
#include "platform/graphics/SvgArt.h"

#include <librsvg/rsvg.h>

namespace platform {

namespace {

void report(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Takes the message out of a GError and frees it.
std::string consume(GError* e, const char* fallback) {
    // The message is copied before the error is freed, since the string belongs to the GError.
    std::string message = e && e->message ? e->message : fallback;
    if (e) g_error_free(e);
    return message;
}

// The document's size in pixels: its width and height when they are absolute, else its viewBox.
bool documentSize(RsvgHandle* handle, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 &&
        height > 0) {
        return true;
    }
    // Relative lengths such as percentages have no pixel size. With width="100%" and viewBox="0 0
    // 200 100" the size becomes 200 by 100.
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                         &viewBox);
    width = viewBox.width;
    height = viewBox.height;
    return hasViewBox && width > 0 && height > 0;
}

}  // namespace

std::shared_ptr<SvgArt> SvgArt::fromFile(const std::string& path, std::string* error,
                                         Point origin) {
    GError* e = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &e);
    if (!handle) {
        report(error, path + ": " + consume(e, "cannot load the SVG"));
        return nullptr;
    }
    return adopt(handle, error, origin);
}

std::shared_ptr<SvgArt> SvgArt::fromData(std::string_view svg, std::string* error, Point origin) {
    if (svg.empty()) {
        report(error, "empty SVG document");
        return nullptr;
    }
    GError* e = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &e);
    if (!handle) {
        report(error, consume(e, "cannot parse the SVG"));
        return nullptr;
    }
    return adopt(handle, error, origin);
}

// Takes over the caller's reference to the handle: it is released here when no size is found,
// otherwise by the destructor.
std::shared_ptr<SvgArt> SvgArt::adopt(RsvgHandle* handle, std::string* error, Point origin) {
    double width = 0, height = 0;
    if (!documentSize(handle, width, height)) {
        g_object_unref(handle);
        report(error, "SVG document has neither an absolute size nor a viewBox");
        return nullptr;
    }
    return std::shared_ptr<SvgArt>(new SvgArt(handle, width, height, origin));
}

SvgArt::SvgArt(RsvgHandle* handle, double width, double height, Point origin)
    : handle_(handle), width_(width), height_(height), origin_(origin) {}

SvgArt::~SvgArt() {
    g_object_unref(handle_);
}

Rect SvgArt::bounds() const {
    return {-origin_.x, -origin_.y, width_, height_};
}

void SvgArt::draw(cairo_t* cr) const {
    // The document is fitted to this rectangle in the context's current space. A 100 by 50
    // document with origin (10, 20) covers x from -10 to 90 and y from -20 to 30.
    RsvgRectangle viewport{-origin_.x, -origin_.y, width_, height_};
    GError* e = nullptr;
    // A document that loaded but fails part way draws what it could.
    if (!rsvg_handle_render_document(handle_, cr, &viewport, &e) && e) g_error_free(e);
}

}  // namespace platform
