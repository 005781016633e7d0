#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameFonts.h"
#include "app/FrameRenderer.h"
#include "platform/app/Stage.h"
#include "platform/display/DisplayObject.h"
#include "platform/graphics/BitmapData.h"

// Pictures of the real stage drawn as the program draws its frames, and what a test reads from
// them: colours of areas and the pixels one object adds to the frame.

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb rgbOf(std::uint32_t argb) {
    return {int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff)};
}

// The largest difference of one channel.
inline int channelDistance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline int squaredDistance(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// Visits the whole pixels of an area that lie in the picture.
template <class Visit>
void forEachPixel(const platform::BitmapData& picture, const platform::Rect& area, Visit visit) {
    const platform::Rect inside = area.intersection(picture.rect());
    const int right = int(std::ceil(inside.right())), bottom = int(std::ceil(inside.bottom()));
    for (int y = int(inside.y); y < bottom; ++y) {
        for (int x = int(inside.x); x < right; ++x) visit(x, y);
    }
}

inline Rgb meanColour(const platform::BitmapData& picture, const platform::Rect& area) {
    long r = 0, g = 0, b = 0, count = 0;
    forEachPixel(picture, area, [&](int x, int y) {
        Rgb c = rgbOf(picture.getPixel32(x, y));
        r += c.r;
        g += c.g;
        b += c.b;
        ++count;
    });
    if (count == 0) return {};
    return {int(r / count), int(g / count), int(b / count)};
}

inline double brightness(Rgb c) {
    return (c.r + c.g + c.b) / 3.0;
}

// The share of the area's pixels whose colours in the two pictures differ by more than the
// tolerance in some channel.
inline double differingShare(const platform::BitmapData& a, const platform::BitmapData& b,
                             const platform::Rect& area, int tolerance = 24) {
    long differing = 0, count = 0;
    forEachPixel(a, area, [&](int x, int y) {
        ++count;
        if (channelDistance(rgbOf(a.getPixel32(x, y)), rgbOf(b.getPixel32(x, y))) > tolerance) {
            ++differing;
        }
    });
    return count == 0 ? 0.0 : double(differing) / double(count);
}

// A picture kept apart from the renderer's frame, which the next render overwrites.
inline std::shared_ptr<platform::BitmapData> copyOf(const platform::BitmapData& frame) {
    auto copy = std::make_shared<platform::BitmapData>(frame.width(), frame.height(), false);
    copy->copyPixels(frame, frame.rect(), {0, 0}, false);
    return copy;
}

// What one object adds to the frame: the pixels that change when it is hidden, the area they
// cover, and how many of them lie near a colour.
struct DrawnPixels {
    long count = 0;
    long nearColour = 0;
    platform::Rect area;
};

// Draws the stage as the program's frame renderer does, and writes the pictures a test names as
// PNG files into the folder ZPCAT_PICTURES_DIR names, when it is set.
class StageCamera {
public:
    explicit StageCamera(const platform::Stage& stage) : frames_(stage) {}

    std::shared_ptr<platform::BitmapData> shoot() { return copyOf(frames_.renderFrame()); }

    // True when no folder is asked for or the file was written.
    static bool keep(const platform::BitmapData& picture, const std::string& name) {
        const char* folder = std::getenv("ZPCAT_PICTURES_DIR");
        if (!folder || !*folder) return true;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        return picture.writePng((std::filesystem::path(folder) / (name + ".png")).string());
    }

    // The pixels that change when the objects are hidden (their visibility is given back),
    // counting those that, with them shown, lie within the tolerance of the colour.
    DrawnPixels drawnBy(const std::vector<platform::DisplayObject*>& objects,
                        std::uint32_t colour = 0, int tolerance = 48) {
        auto shown = shoot();
        std::vector<bool> visible;
        for (auto* object : objects) {
            visible.push_back(object->visible());
            object->setVisible(false);
        }
        const platform::BitmapData& hidden = frames_.renderFrame();
        for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->setVisible(visible[i]);

        DrawnPixels drawn;
        int left = shown->width(), top = shown->height(), right = -1, bottom = -1;
        const Rgb wanted = rgbOf(colour);
        forEachPixel(*shown, boundsOnStage(objects), [&](int x, int y) {
            Rgb with = rgbOf(shown->getPixel32(x, y));
            if (channelDistance(with, rgbOf(hidden.getPixel32(x, y))) <= 24) return;
            ++drawn.count;
            if (channelDistance(with, wanted) <= tolerance) ++drawn.nearColour;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        });
        if (drawn.count > 0) {
            drawn.area = {double(left), double(top), double(right - left + 1),
                          double(bottom - top + 1)};
        }
        return drawn;
    }
    DrawnPixels drawnBy(platform::DisplayObject* object, std::uint32_t colour = 0,
                        int tolerance = 48) {
        return drawnBy(std::vector<platform::DisplayObject*>{object}, colour, tolerance);
    }

    // The pixels well inside where the object is opaque that change when the others are hidden:
    // where one of them is drawn over it.
    long coveredPixels(platform::DisplayObject& object,
                       const std::vector<platform::DisplayObject*>& others) {
        auto shown = shoot();
        platform::BitmapData coverage(shown->width(), shown->height(), true);
        coverage.draw(object, object.concatenatedMatrix());
        std::vector<bool> visible;
        for (auto* other : others) {
            visible.push_back(other->visible());
            other->setVisible(false);
        }
        const platform::BitmapData& without = frames_.renderFrame();
        for (std::size_t i = 0; i < others.size(); ++i) others[i]->setVisible(visible[i]);

        // Inside the object only: the frame places art at whole pixels, the coverage does not.
        auto opaque = [&coverage](int x, int y) {
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if ((coverage.getPixel32(x + dx, y + dy) >> 24) != 0xff) return false;
                }
            }
            return true;
        };
        long covered = 0;
        forEachPixel(*shown, boundsOnStage({&object}), [&](int x, int y) {
            if (!opaque(x, y)) return;
            if (channelDistance(rgbOf(shown->getPixel32(x, y)), rgbOf(without.getPixel32(x, y))) >
                8) {
                ++covered;
            }
        });
        return covered;
    }

private:
    // Where the objects can draw, with a margin for the pixel snapping of the frame.
    static platform::Rect boundsOnStage(const std::vector<platform::DisplayObject*>& objects) {
        platform::Rect area;
        for (auto* object : objects) {
            platform::Rect box = object->getBounds(object->root());
            area = area.united({box.x - 4, box.y - 4, box.width + 8, box.height + 8});
        }
        return area;
    }

    FrameRenderer frames_;
};
