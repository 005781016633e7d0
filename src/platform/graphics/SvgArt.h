#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Art.h"
#include "platform/geom/Point.h"

typedef struct _RsvgHandle RsvgHandle;

namespace platform {

// Vector art from an SVG document, drawn by librsvg (on the web, from the pictures of it the
// build made on the host: tools/webart). The document's viewport spans
// (0, 0, width, height); an origin moves the art's registration point into it, so the
// bounds become (-origin.x, -origin.y, width, height).
class SvgArt : public Art {
public:
    // nullptr with a reason in *error (when given) for a missing, broken or sizeless document.
    static std::shared_ptr<SvgArt> fromFile(const std::string& path, std::string* error,
                                            Point origin = {});
    static std::shared_ptr<SvgArt> fromData(std::string_view svg, std::string* error,
                                            Point origin = {});
    ~SvgArt() override;
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    Rect bounds() const override;
    void draw(cairo_t* cr) const override;

private:
#ifdef __EMSCRIPTEN__
    // The web build has no librsvg: it draws the pictures the build rasterised on the host.
    struct Pictures;
    SvgArt(std::unique_ptr<Pictures> pictures, Rect bounds);
    std::unique_ptr<Pictures> pictures_;
    Rect bounds_;
#else
    SvgArt(RsvgHandle* handle, double width, double height, Point origin);
    static std::shared_ptr<SvgArt> adopt(RsvgHandle* handle, std::string* error, Point origin);

    RsvgHandle* handle_;
    double width_, height_;
    Point origin_;
#endif
};

}  // namespace platform
