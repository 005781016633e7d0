// Rasterises the game's SVG art for the web build, which has no librsvg: each document is drawn
// by the desktop's own raster code at the scales the page uses, and written as PNG beside a
// description of where the pictures sit. Files are named by the document's MD5, which is how the
// web build's art finds them.
//
// Usage: webart CONTENT_DIR OUT_DIR
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/codec/Md5.h"
#include "platform/content/ContentSearchPath.h"
#include "platform/content/SvgRegistration.h"
#include "platform/graphics/ArtRaster.h"
#include "platform/graphics/SvgArt.h"

namespace {

// The page draws at 1x on ordinary screens and at 2x on high-density ones; between and beyond,
// the nearer picture is filtered.
constexpr double kScales[] = {1, 2};
constexpr std::size_t kMaxPictureBytes = std::size_t(256) << 20;

bool rasterise(const std::filesystem::path& svgFile, const std::filesystem::path& out) {
    const auto bytes = platform::readWholeFile(svgFile);
    const auto digest = bytes ? platform::md5Hex(*bytes) : std::nullopt;
    std::string error;
    const auto art =
        bytes ? platform::SvgArt::fromData(*bytes, &error, platform::svgRegistrationOrigin(*bytes))
              : nullptr;
    if (!art || !digest) {
        std::cerr << "webart: " << svgFile.string() << ": " << (bytes ? error : "cannot be read")
                  << "\n";
        return false;
    }
    const platform::Rect bounds = art->bounds();
    nlohmann::json description{{"x", bounds.x},
                               {"y", bounds.y},
                               {"width", bounds.width},
                               {"height", bounds.height},
                               {"pictures", nlohmann::json::array()}};
    for (double scale : kScales) {
        const auto raster = platform::ArtRaster::create(*art, scale, scale, kMaxPictureBytes);
        if (!raster) continue;  // empty art draws nothing at any scale
        cairo_surface_t* surface = nullptr;
        cairo_pattern_get_surface(raster->pattern(), &surface);
        const std::string name = *digest + "@" + std::to_string(int(scale)) + "x.png";
        if (cairo_surface_write_to_png(surface, (out / name).c_str()) != CAIRO_STATUS_SUCCESS) {
            std::cerr << "webart: cannot write " << (out / name).string() << "\n";
            return false;
        }
        description["pictures"].push_back(
            {{"scale", scale}, {"file", name}, {"x", raster->originX()}, {"y", raster->originY()}});
    }
    std::ofstream(out / (*digest + ".json")) << description.dump();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: webart CONTENT_DIR OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path art = std::filesystem::path(argv[1]) / "art";
    const std::filesystem::path out = argv[2];
    int failures = 0;
    int written = 0;
    try {
        std::filesystem::create_directories(out);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
            rasterise(entry.path(), out) ? ++written : ++failures;
        }
    } catch (const std::exception& e) {
        // A folder that cannot be read or made.
        std::cerr << "webart: " << e.what() << "\n";
        return 1;
    }
    std::cout << "webart: " << written << " documents rasterised into " << out.string() << "\n";
    return failures == 0 ? 0 : 1;
}
