/*
 * Measures the distance between two display objects by their drawn pixels rather than their boxes.
 * Both are drawn into separate pictures of the same size and coordinates, which opaqueGap
 * compares; the same two pictures are then reused for the optional PNG.
 */
#include "app/ObjectGap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/ClassPicture.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/OpaqueGap.h"

using platform::BitmapData;
using platform::DisplayObject;
using platform::Rect;

namespace {

constexpr int kPictureMargin = 16;

std::unique_ptr<BitmapData> drawAlone(const DisplayObject& object, int width, int height) {
    auto picture = std::make_unique<BitmapData>(width, height);
    // The concatenated matrix includes the parents' transforms, so both pictures share one
    // coordinate system and can be compared pixel by pixel.
    picture->draw(object, object.concatenatedMatrix());
    return picture;
}

bool writeBoth(const BitmapData& a, const BitmapData& b, Rect area, const std::string& file) {
    // A box from x 100 to 150 grows to 84 to 166, then is cut to the picture's edges.
    area = Rect{area.x - kPictureMargin, area.y - kPictureMargin, area.width + 2 * kPictureMargin,
                area.height + 2 * kPictureMargin}
               .intersection(a.rect());
    // Rounding goes outward so that no partly covered pixel is lost: 10.4 to 20.2 becomes 10 to
    // 21, 11 pixels wide. The minimum of 1 keeps the bitmap's size valid when the area is empty.
    const double left = std::floor(area.x), top = std::floor(area.y);
    const int width = std::max(1, int(std::ceil(area.right()) - left));
    const int height = std::max(1, int(std::ceil(area.bottom()) - top));
    BitmapData picture(width, height, false);
    paintCheckerboard(picture);
    const Rect from{left, top, double(width), double(height)};
    picture.copyPixels(a, from, {0, 0});
    picture.copyPixels(b, from, {0, 0});
    return picture.writePng(file);
}

}  // namespace

nlohmann::json measureObjectGap(const DisplayObject& a, const DisplayObject& b, int stageWidth,
                                int stageHeight, const std::string& file) {
    const auto pictureA = drawAlone(a, stageWidth, stageHeight);
    const auto pictureB = drawAlone(b, stageWidth, stageHeight);
    const auto gap = platform::opaqueGap(*pictureA, *pictureB);
    nlohmann::json answer = {{"gap", gap ? nlohmann::json(*gap) : nlohmann::json(nullptr)}};
    if (!file.empty()) {
        if (!writeBoth(*pictureA, *pictureB, a.getBounds(nullptr).united(b.getBounds(nullptr)),
                       file)) {
            // A failed write replaces the whole answer, the measured gap included.
            return {{"error", "cannot write " + file}};
        }
        answer["file"] = file;
    }
    return answer;
}
