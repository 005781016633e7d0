/*
 * Draws one library object into a bitmap of its own. The page is chosen before the bounds are
 * read, because it can change them; the bounds then give the bitmap's size and the shift that puts
 * the drawing inside the margin. The checkerboard is painted first, so it shows wherever the
 * object covers nothing.
 */
#include "app/ClassPicture.h"

#include <cmath>

#include "platform/display/Clip.h"
#include "platform/graphics/Renderer.h"

namespace {

constexpr int kMargin = 8;
constexpr int kCheckerSquare = 8;
constexpr int kLargestSide = 8192;

}  // namespace

void paintCheckerboard(platform::BitmapData& picture) {
    picture.fillRect(picture.rect(), 0xffffffff);
    for (int y = 0; y < picture.height(); y += kCheckerSquare) {
        // Odd rows start one square in: the row at y = 8 begins at x = 8, the row at y = 0 at x =
        // 0, and both step by 16.
        for (int x = (y / kCheckerSquare) % 2 * kCheckerSquare; x < picture.width();
             x += 2 * kCheckerSquare) {
            picture.fillRect({double(x), double(y), kCheckerSquare, kCheckerSquare}, 0xffd6d6d6);
        }
    }
}

std::shared_ptr<platform::BitmapData> drawClassPicture(platform::Library& library,
                                                       const std::string& className, int page,
                                                       std::string& error) {
    auto object = library.create(className);
    if (!object) {
        error = "no library class " + className;
        return nullptr;
    }
    auto* clip = dynamic_cast<platform::Clip*>(object.get());
    // An object that is no clip counts as one page, so page 1 is accepted and changes nothing.
    int pages = clip ? clip->totalPages() : 1;
    if (page < 0 || page > pages) {
        error = className + " has pages 1 to " + std::to_string(pages);
        return nullptr;
    }
    if (clip && page > 0) clip->gotoAndStop(page);

    platform::Rect bounds = object->localBounds();
    if (bounds.isEmpty()) bounds = {};
    // Rounded outwards so that no partly covered pixel is cut off. Bounds from -10.5 to 20.2
    // become -11 to 21: the width is 32 + 16 = 48, and the shift of 8 + 11 = 19 puts the left edge
    // at 8.5.
    double left = std::floor(bounds.x), top = std::floor(bounds.y);
    int width = int(std::ceil(bounds.right()) - left) + 2 * kMargin;
    int height = int(std::ceil(bounds.bottom()) - top) + 2 * kMargin;
    if (width > kLargestSide || height > kLargestSide) {
        error = className + " is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, too large to draw";
        return nullptr;
    }
    auto picture = std::make_shared<platform::BitmapData>(width, height, false);
    paintCheckerboard(*picture);
    platform::Renderer renderer;
    renderer.draw(*object, *picture, platform::Matrix::translation(kMargin - left, kMargin - top));
    return picture;
}
