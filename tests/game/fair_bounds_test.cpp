#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/display/Library.h"
#include "platform/graphics/BitmapData.h"
#include "support/RealStage.h"

// Collisions are box overlaps, so the art decides what is fair: an enemy's box hugs its body,
// and the hero's hit box lies so deep in the cat that whenever an enemy's box touches it, the
// two bodies touch too, give or take 2 px, at any tilt of the cat.

using namespace platform;

namespace {

// From this alpha on a pixel is part of a body, as the fairness check counts it.
constexpr std::uint8_t kOpaque = 128;
constexpr double kLargestSky = 2;

Library& contentLibrary() {
    static Library library = [] {
        Library lib;
        ContentLoader loader = gameContentLoader();
        ContentReport report;
        loader.loadClips(lib, report);
        loader.loadArt(lib, report);
        return lib;
    }();
    return library;
}

// Which pixels of a picture belong to a body.
struct Mask {
    int width = 0, height = 0;
    std::vector<bool> opaque;

    explicit Mask(const BitmapData& picture)
        : width(picture.width()), height(picture.height()), opaque(std::size_t(width) * height) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                opaque[std::size_t(y) * width + x] = (picture.getPixel32(x, y) >> 24) >= kOpaque;
            }
        }
    }
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && opaque[std::size_t(y) * width + x];
    }
    // The box of the body's pixels; empty when there are none.
    Rect box() const {
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!at(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0) return {};
        return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
    }
    // Body pixels with a clear neighbour: the nearest points of two bodies lie among them.
    std::vector<std::pair<int, int>> outline() const {
        std::vector<std::pair<int, int>> edge;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))) {
                    edge.push_back({x, y});
                }
            }
        }
        return edge;
    }
};

struct EnemyLook {
    std::string enemyClass;  // "Enemy1" or "Enemy2"
    int page;                // the theme's look
    double scale;            // as the spawners place it
};

void PrintTo(const EnemyLook& look, std::ostream* os) {
    *os << look.enemyClass << " page " << look.page;
}

std::vector<EnemyLook> enemyLooks() {
    std::vector<EnemyLook> looks;
    for (int page = 1; page <= 8; ++page) looks.push_back({"Enemy1", page, 0.6});
    for (int page = 1; page <= 4; ++page) looks.push_back({"Enemy2", page, 1});
    return looks;
}

// Calls back with the enemy on each page of its animation.
template <class Visit>
void forEachPicture(const EnemyLook& look, Visit&& visit) {
    auto enemy = contentLibrary().createAs<Clip>(look.enemyClass);
    ASSERT_TRUE(enemy);
    enemy->gotoAndStop(look.page);
    ASSERT_EQ(enemy->numChildren(), 1);
    auto* animation = dynamic_cast<Clip*>(enemy->getChildAt(0));
    ASSERT_TRUE(animation);
    for (int page = 1; page <= animation->totalPages(); ++page) {
        animation->gotoAndStop(page);
        visit(*enemy, page);
    }
}

class EnemyBoxTest : public ::testing::TestWithParam<EnemyLook> {};

TEST_P(EnemyBoxTest, HugsTheBodyOnEveryPageOfItsAnimation) {
    constexpr int kMargin = 40;
    forEachPicture(GetParam(), [](const Clip& enemy, int page) {
        const Rect box = enemy.localBounds();
        BitmapData picture(int(std::ceil(box.width)) + 2 * kMargin,
                           int(std::ceil(box.height)) + 2 * kMargin);
        picture.draw(enemy, Matrix::translation(kMargin - box.x, kMargin - box.y));
        Rect body = Mask(picture).box();
        ASSERT_FALSE(body.isEmpty()) << "page " << page;
        body = {body.x + box.x - kMargin, body.y + box.y - kMargin, body.width, body.height};
        // No more than a faint edge of sky on any side.
        EXPECT_LE(body.x - box.x, kLargestSky) << "left, page " << page;
        EXPECT_LE(body.y - box.y, kLargestSky) << "top, page " << page;
        EXPECT_LE(box.right() - body.right(), kLargestSky) << "right, page " << page;
        EXPECT_LE(box.bottom() - body.bottom(), kLargestSky) << "bottom, page " << page;
    });
}

INSTANTIATE_TEST_SUITE_P(AllThemes, EnemyBoxTest, ::testing::ValuesIn(enemyLooks()));

// The hero and the enemies on one canvas; the hero's origin at its centre.
constexpr int kCanvasWidth = 420, kCanvasHeight = 340;
constexpr double kHeroX = kCanvasWidth / 2.0, kHeroY = kCanvasHeight / 2.0;
constexpr double kEnemyOrigin = 20;

struct EnemyPicture {
    std::vector<std::pair<int, int>> outline;
    Rect box;  // the enemy's box in its picture
    std::string name;
};

std::vector<EnemyPicture> allEnemyPictures() {
    std::vector<EnemyPicture> pictures;
    for (const EnemyLook& look : enemyLooks()) {
        forEachPicture(look, [&](const Clip& enemy, int page) {
            BitmapData picture(200, 200);
            const double s = look.scale;
            picture.draw(enemy, Matrix{s, 0, 0, s, kEnemyOrigin, kEnemyOrigin});
            const Rect b = enemy.localBounds();
            pictures.push_back(
                {Mask(picture).outline(),
                 {kEnemyOrigin + b.x * s, kEnemyOrigin + b.y * s, b.width * s, b.height * s},
                 look.enemyClass + " page " + std::to_string(look.page) + "." +
                     std::to_string(page)});
        });
    }
    return pictures;
}

// For every canvas pixel, how far the cat's nearest body pixel is, edge to edge.
std::vector<float> skyToTheCat(const Mask& cat) {
    const auto edge = cat.outline();
    std::vector<float> sky(std::size_t(kCanvasWidth) * kCanvasHeight, 0);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            if (cat.at(x, y)) continue;
            long best = 1L << 40;
            for (const auto& [cx, cy] : edge) {
                const long dx = std::max(std::abs(cx - x) - 1, 0);
                const long dy = std::max(std::abs(cy - y) - 1, 0);
                best = std::min(best, dx * dx + dy * dy);
            }
            sky[std::size_t(y) * kCanvasWidth + x] = float(std::sqrt(double(best)));
        }
    }
    return sky;
}

class HitBoxTest : public ::testing::TestWithParam<int> {};

// Every enemy picture is slid around the hit box's box so that the boxes just overlap (by up to
// a pixel and a half on one side), which is where a box test is least fair.
TEST_P(HitBoxTest, EveryEnemyThatGrazesItTouchesTheCatAtAnyTilt) {
    static const std::vector<EnemyPicture> enemies = allEnemyPictures();
    auto hero = contentLibrary().createAs<Clip>("Hero");
    ASSERT_TRUE(hero);
    const DisplayObject* hit = hero->getChildByName("hit");
    ASSERT_TRUE(hit);
    auto cat = contentLibrary().create("characters/cat_skin" + std::to_string(GetParam()));
    ASSERT_TRUE(cat);
    double worst = 0;
    std::string worstCase;
    for (double tilt : {-10.0, -5.0, 0.0, 5.0, 10.0}) {
        const double a = tilt * std::numbers::pi / 180;
        const Matrix heroOnCanvas{std::cos(a), std::sin(a), -std::sin(a),
                                  std::cos(a), kHeroX,      kHeroY};
        BitmapData catPicture(kCanvasWidth, kCanvasHeight);
        catPicture.draw(*cat, heroOnCanvas);
        const std::vector<float> sky = skyToTheCat(Mask(catPicture));
        const Rect hitBox =
            heroOnCanvas.applyToRect(hit->localMatrix().applyToRect(hit->localBounds()));
        for (const EnemyPicture& e : enemies) {
            for (int oy = int(std::floor(hitBox.y - e.box.bottom()));
                 oy <= int(std::ceil(hitBox.bottom() - e.box.y)); ++oy) {
                for (int ox = int(std::floor(hitBox.x - e.box.right()));
                     ox <= int(std::ceil(hitBox.right() - e.box.x)); ++ox) {
                    const Rect placed{e.box.x + ox, e.box.y + oy, e.box.width, e.box.height};
                    const Rect overlap = placed.intersection(hitBox);
                    if (overlap.isEmpty() || (overlap.width > 1.5 && overlap.height > 1.5)) {
                        continue;
                    }
                    float nearest = 1e9f;
                    for (const auto& [x, y] : e.outline) {
                        const int cx = x + ox, cy = y + oy;
                        if (cx < 0 || cy < 0 || cx >= kCanvasWidth || cy >= kCanvasHeight) continue;
                        nearest = std::min(nearest, sky[std::size_t(cy) * kCanvasWidth + cx]);
                    }
                    if (nearest > worst) {
                        worst = nearest;
                        worstCase = e.name + " at tilt " + std::to_string(int(tilt)) + ", " +
                                    std::to_string(int(placed.x - kHeroX)) + ", " +
                                    std::to_string(int(placed.y - kHeroY)) + " from the hero";
                    }
                }
            }
        }
    }
    EXPECT_LE(worst, kLargestSky) << worstCase;
}

INSTANTIATE_TEST_SUITE_P(AllSkins, HitBoxTest, ::testing::Range(1, 10));

TEST(HitBox, LiesInsideTheCatsBody) {
    auto hero = contentLibrary().createAs<Clip>("Hero");
    ASSERT_TRUE(hero);
    const DisplayObject* hit = hero->getChildByName("hit");
    ASSERT_TRUE(hit);
    const Rect box = hit->localMatrix().applyToRect(hit->localBounds());
    for (int skin = 1; skin <= 9; ++skin) {
        auto cat = contentLibrary().create("characters/cat_skin" + std::to_string(skin));
        BitmapData picture(kCanvasWidth, kCanvasHeight);
        picture.draw(*cat, Matrix::translation(kHeroX, kHeroY));
        const Mask body(picture);
        int covered = 0, all = 0;
        for (int y = int(box.y); y < int(box.bottom()); ++y) {
            for (int x = int(box.x); x < int(box.right()); ++x) {
                ++all;
                covered += body.at(int(x + kHeroX), int(y + kHeroY));
            }
        }
        EXPECT_EQ(covered, all) << "skin " << skin;
    }
}

}  // namespace
