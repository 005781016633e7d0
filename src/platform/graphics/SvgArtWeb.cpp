#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/codec/Md5.h"
#include "platform/content/ContentSearchPath.h"
#include "platform/graphics/SvgArt.h"

namespace platform {

namespace {

// Where the page's files hold the pictures tools/webart made, named by the document's MD5.
constexpr const char* kPictureFolder = "/web-art/";

// A picture is decoded when it is first drawn: the page holds hundreds of them at two scales,
// and most are never drawn at both.
struct Picture {
    double scale;
    double x, y;  // pixel (0, 0) in the art's scaled space
    std::string file;
    cairo_surface_t* surface = nullptr;
    bool unreadable = false;
};

void report(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

struct SvgArt::Pictures {
    std::vector<Picture> byScale;  // smallest scale first
    // From the registration point the pictures were made with to this art's.
    Point shift;
    ~Pictures() {
        for (auto& picture : byScale) {
            if (picture.surface) cairo_surface_destroy(picture.surface);
        }
    }
};

std::shared_ptr<SvgArt> SvgArt::fromFile(const std::string& path, std::string* error,
                                         Point origin) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        report(error, path + " cannot be read");
        return nullptr;
    }
    return fromData(*bytes, error, origin);
}

std::shared_ptr<SvgArt> SvgArt::fromData(std::string_view svg, std::string* error, Point origin) {
    const auto digest = md5Hex(svg);
    const auto text = digest ? readWholeFile(kPictureFolder + *digest + ".json") : std::nullopt;
    if (!text) {
        report(error, "no picture of this document was made for the web build");
        return nullptr;
    }
    const auto description = nlohmann::json::parse(*text, nullptr, false);
    if (description.is_discarded()) {
        report(error, "the description of its pictures is not JSON");
        return nullptr;
    }
    auto pictures = std::make_unique<Pictures>();
    for (const auto& entry : description.value("pictures", nlohmann::json::array())) {
        const std::string file = kPictureFolder + entry.value("file", std::string());
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            report(error, file + " is missing");
            return nullptr;
        }
        pictures->byScale.push_back(
            {entry.value("scale", 1.0), entry.value("x", 0.0), entry.value("y", 0.0), file});
    }
    // The registration point moves the art as on the desktop.
    const Rect bounds{-origin.x, -origin.y, description.value("width", 0.0),
                      description.value("height", 0.0)};
    pictures->shift = {bounds.x - description.value("x", 0.0),
                       bounds.y - description.value("y", 0.0)};
    return std::shared_ptr<SvgArt>(new SvgArt(std::move(pictures), bounds));
}

SvgArt::SvgArt(std::unique_ptr<Pictures> pictures, Rect bounds)
    : pictures_(std::move(pictures)), bounds_(bounds) {}

SvgArt::~SvgArt() = default;

Rect SvgArt::bounds() const {
    return bounds_;
}

void SvgArt::draw(cairo_t* cr) const {
    if (pictures_->byScale.empty()) return;
    // The picture made at the smallest scale that is not smaller than the drawn one.
    double xx = 1, yx = 0, xy = 0, yy = 1;
    cairo_user_to_device_distance(cr, &xx, &yx);
    cairo_user_to_device_distance(cr, &xy, &yy);
    const double drawn = std::max(std::hypot(xx, yx), std::hypot(xy, yy));
    Picture* chosen = &pictures_->byScale.back();
    for (auto& picture : pictures_->byScale) {
        if (picture.scale >= drawn - 1e-9) {
            chosen = &picture;
            break;
        }
    }
    if (chosen->unreadable) return;
    if (!chosen->surface) {
        chosen->surface = cairo_image_surface_create_from_png(chosen->file.c_str());
        if (cairo_surface_status(chosen->surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(chosen->surface);
            chosen->surface = nullptr;
            chosen->unreadable = true;
            return;  // a broken file draws nothing, as a broken document does on the desktop
        }
    }
    cairo_save(cr);
    cairo_translate(cr, pictures_->shift.x, pictures_->shift.y);
    cairo_scale(cr, 1 / chosen->scale, 1 / chosen->scale);
    cairo_set_source_surface(cr, chosen->surface, chosen->x, chosen->y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace platform
