// Draws a piece of the game's art as a square icon: zp_icon ART.svg SIZE OUT.png. The art is
// scaled to fit with a small margin and centred on a transparent square.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/graphics/SvgArt.h"

namespace {

// The share is taken on each side, so a 100-pixel icon has 4 pixels of margin all round and 92 for
// the art.
constexpr double kMarginShare = 0.04;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: zp_icon ART.svg SIZE OUT.png\n";
        return 2;
    }
    // Text that is not a number becomes 0, which the range check then refuses.
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::cerr << "The size must be between 16 and 1024 pixels\n";
        return 2;
    }
    std::string error;
    auto art = platform::SvgArt::fromFile(argv[1], &error);
    if (!art) {
        std::cerr << "Cannot read the art: " << error << "\n";
        return 1;
    }
    const platform::Rect bounds = art->bounds();
    const double room = size * (1 - 2 * kMarginShare);
    // The tighter direction decides. Art of 200 by 100 in 92 pixels of room gives 0.46 and 0.92,
    // so 0.46 is used and the result is 92 by 46.
    const double scale = std::min(room / bounds.width, room / bounds.height);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // Points pass through these calls from last to first: the art's corner moves to the origin, is
    // scaled, then is shifted to centre it.
    cairo_translate(cr, (size - bounds.width * scale) / 2, (size - bounds.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -bounds.x, -bounds.y);
    art->draw(cr);
    cairo_destroy(cr);

    std::filesystem::path out(argv[3]);
    std::error_code ec;
    // The error code is not read, as a missing directory shows up as a failed write below.
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    const cairo_status_t status = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << "Cannot write " << out << ": " << cairo_status_to_string(status) << "\n";
        return 1;
    }
    return 0;
}
