// A representative game frame at 1136 x 640: an opaque background, four land strips scrolling
// by fractional pixels, five clouds, forty 48 x 48 sprites (ten turning and scaled), fourteen
// HUD icons, a masked 250 x 250 map and a mostly transparent frame on top, all SVG art. Shared
// by the benchmarks of the renderer and of the window path.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/graphics/SvgArt.h"

namespace bench {

using namespace platform;

constexpr int kStageWidth = 1136;
constexpr int kStageHeight = 640;
constexpr int kWarmUpFrames = 30;

inline std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + body + "</svg>";
}

// Aborts when the SVG cannot be read, so callers need not check for null and no benchmark runs
// with a picture left out.
inline std::shared_ptr<SvgArt> art(const std::string& document, Point origin = {}) {
    std::string error;
    auto made = SvgArt::fromData(document, &error, origin);
    if (!made) std::abort();
    return made;
}

inline std::shared_ptr<SvgArt> backgroundArt() {
    return art(svg(kStageWidth, kStageHeight,
                   "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>"
                   "<stop offset='0' stop-color='#1d4f91'/><stop offset='1' "
                   "stop-color='#f4c27a'/></linearGradient></defs>"
                   "<rect width='1136' height='640' fill='url(#sky)'/>"
                   "<circle cx='880' cy='150' r='70' fill='#fff3b0'/>"
                   "<circle cx='880' cy='150' r='95' fill='#fff3b0' fill-opacity='0.3'/>"));
}

// Rolling hills over a transparent sky, 1136 x 200; the two ends meet at the same height.
inline std::shared_ptr<SvgArt> stripArt(int layer) {
    // One colour for each of the four layers; the index is not wrapped, so layer must be 0 to 3.
    static const char* colours[] = {"#2f6b3a", "#3f8a47", "#5aa05a", "#7cba6a"};
    std::string path = "M0,200 L0,120";
    // 142 is an eighth of 1136, so a curve ends at height 120 on both side edges and two copies
    // set side by side join without a step. The last curve starts at x = 1136 and lies beyond the
    // right edge.
    for (int x = 0; x <= kStageWidth; x += 142) {
        // The control point's height, 60 to 109. The curve goes only halfway to it from 120: for
        // layer 1 at x = 142, (994 + 31) % 50 = 25 gives 85, and the hill's top is at 102.5.
        int peak = 60 + (x * 7 + layer * 31) % 50;
        path += " Q" + std::to_string(x + 71) + "," + std::to_string(peak) + " " +
                std::to_string(x + 142) + ",120";
    }
    path += " L1136,200 Z";
    return art(svg(kStageWidth, 200,
                   "<path d='" + path + "' fill='" + colours[layer] + "'/><path d='" + path +
                       "' fill='none' stroke='#ffffff' stroke-opacity='0.35' "
                       "stroke-width='4'/>"));
}

inline std::shared_ptr<SvgArt> cloudArt() {
    return art(
        svg(220, 100,
            "<g fill='#ffffff' fill-opacity='0.85'><ellipse cx='70' cy='60' rx='60' ry='35'/>"
            "<ellipse cx='120' cy='45' rx='55' ry='40'/><ellipse cx='165' cy='62' rx='50' "
            "ry='30'/></g>"));
}

inline std::shared_ptr<SvgArt> spriteArt(int variant) {
    static const char* colours[] = {"#e8a23c", "#d1603d", "#8e6bbf", "#4f9fd6"};
    return art(svg(48, 48,
                   std::string("<circle cx='24' cy='26' r='20' fill='") + colours[variant % 4] +
                       "' stroke='#222' stroke-width='2'/><path d='M8,14 L14,2 L20,10 Z M28,10 "
                       "L34,2 L40,14 Z' fill='#222'/><circle cx='17' cy='24' r='4' fill='#fff'/>"
                       "<circle cx='31' cy='24' r='4' fill='#fff'/><circle cx='24' cy='34' r='6' "
                       "fill='#000' fill-opacity='0.4'/>"),
               {24, 24});  // sprites turn about their centre
}

inline std::shared_ptr<SvgArt> iconArt(int variant) {
    return art(svg(48, 48,
                   "<rect x='2' y='2' width='44' height='44' rx='10' fill='#203040' "
                   "fill-opacity='0.75'/><path d='M24,8 L29,19 L41,20 L32,28 L35,40 L24,34 "
                   "L13,40 L16,28 L7,20 L19,19 Z' fill='" +
                       std::string(variant % 2 ? "#ffd23f" : "#9be564") + "'/>"));
}

inline std::shared_ptr<SvgArt> mapArt() {
    std::string dots;
    // Ten rows of ten dots, at 20, 60 and so on to 380, which makes this the picture with the most
    // shapes in the scene.
    for (int y = 20; y < 400; y += 40) {
        for (int x = 20; x < 400; x += 40) {
            dots += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) +
                    "' r='12' fill='#c0392b' fill-opacity='0.8'/>";
        }
    }
    return art(svg(400, 400, "<rect width='400' height='400' fill='#f1e3c6'/>" + dots));
}

// A frame around the stage: a border and corner pieces, transparent in the middle.
inline std::shared_ptr<SvgArt> frameArt() {
    std::string corners;
    for (auto [x, y] : {std::pair{40, 40}, {1096, 40}, {40, 600}, {1096, 600}}) {
        corners += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) +
                   "' r='30' fill='#5b3a1a'/>";
    }
    return art(svg(kStageWidth, kStageHeight,
                   "<rect x='8' y='8' width='1120' height='624' rx='24' fill='none' "
                   "stroke='#5b3a1a' stroke-width='16'/><rect x='20' y='20' width='1096' "
                   "height='600' rx='16' fill='none' stroke='#000' stroke-opacity='0.3' "
                   "stroke-width='6'/>" +
                       corners));
}

// One placed picture: what the plain compositing draws and what the memory floor counts.
struct DrawItem {
    // Borrowed from the scene's shapes, so a list must not be used after its scene is gone.
    const Art* art;
    Matrix matrix;
    bool hasClip = false;
    // In stage coordinates, not moved by the matrix; it counts only when hasClip is set.
    Rect clip;
};

// The game scene: the display tree the renderer draws, and the same motion as a flat list.
class GameScene {
public:
    // Children are added from back to front. Nothing here or in advance is random, so separate
    // scenes advanced equally often show the same frame, which lets the benchmark give each way of
    // drawing a scene of its own.
    GameScene() : stage_(std::make_shared<DisplayObjectContainer>()) {
        background_ = add(stage_, backgroundArt());
        for (int layer = 0; layer < 4; ++layer) {
            Strip strip;
            strip.art = stripArt(layer);
            strip.node = std::make_shared<DisplayObjectContainer>();
            strip.node->addChild(std::make_shared<Shape>(strip.art));
            // The second copy starts where the first ends, so the pair covers the stage at each
            // scroll position from 0 down to -1136.
            strip.node->addChild(std::make_shared<Shape>(strip.art))->setX(kStageWidth);
            strip.node->setY(200 + layer * 110);
            // Speeds of 0.37, 0.98, 1.59 and 2.2 pixels a frame keep the strips off whole pixels
            // in nearly every frame.
            strip.speed = 0.37 + 0.61 * layer;
            stage_->addChild(strip.node);
            strips_.push_back(strip);
        }
        auto cloud = cloudArt();
        for (int i = 0; i < 5; ++i) {
            auto node = add(stage_, cloud);
            node->setPosition(i * 240.0, 30 + 25 * (i % 3));
            clouds_.push_back({node, 0.21 + 0.05 * i});
        }
        std::vector<std::shared_ptr<SvgArt>> spriteArts;
        spriteArts.reserve(4);
        for (int v = 0; v < 4; ++v) spriteArts.push_back(spriteArt(v));
        for (int i = 0; i < 40; ++i) {
            auto node = add(stage_, spriteArts[i % 4]);
            // The remainders scatter the sprites evenly without a random source and start them
            // inside the bounce limits of advance: x is 60 to 1059 and y 150 to 569. Sprite 11
            // gets 60 + 67 = 127 and 150 + 163 = 313.
            node->setPosition(60 + (i * 97) % 1000, 150 + (i * 53) % 420);
            Sprite s{node, 1.3 + 0.07 * (i % 5), 0.4 + 0.05 * (i % 7), 0};
            if (i < 10) {
                // The first ten alternate between 0.8 and 1.25 in size and turn by 3.7 to 12.7 a
                // frame; the other thirty keep a spin of 0 and are only moved.
                node->setScale(i % 2 ? 1.25 : 0.8);
                s.spin = 3.7 + i;
            }
            sprites_.push_back(s);
        }
        for (int i = 0; i < 14; ++i) {
            // Each icon gets an art object of its own, though only two colours occur, whereas the
            // forty sprites share four.
            add(stage_, iconArt(i))->setPosition(40 + i * 56, 20);
        }
        clip_ = std::make_shared<DisplayObjectContainer>();
        clip_->setPosition(830, 320);
        mapNode_ = add(clip_, mapArt());
        // The mask is a sibling of the map inside clip_, so it stays in place while advance moves
        // the map beneath it.
        auto maskArt = std::make_shared<DrawnArt>();
        maskArt->rect({0, 0, 250, 250}, 0xff000000);
        auto mask = std::make_shared<Shape>(maskArt);
        clip_->addChild(mask);
        mapNode_->setMask(mask);
        stage_->addChild(clip_);
        frame_ = add(stage_, frameArt());
    }

    const DisplayObject& stage() const { return *stage_; }

    // Strips scroll by fractional pixels, clouds drift, sprites bounce and spin, the map pans.
    void advance() {
        ++tick_;
        for (Strip& s : strips_) {
            double x = s.node->x() - s.speed;
            // At -1136 the second copy stands where the first began, so the jump does not show.
            // Adding the width instead of setting 0 keeps the fraction: -1136.2 becomes -0.2.
            if (x <= -kStageWidth) x += kStageWidth;
            s.node->setX(x);
        }
        for (Drifter& c : clouds_) {
            double x = c.node->x() - c.speed;
            // A cloud picture is 220 wide, so below -220 it has left the stage completely and may
            // come back in from the right edge.
            c.node->setX(x < -220 ? kStageWidth : x);
        }
        for (Sprite& s : sprites_) {
            double x = s.node->x() + s.vx, y = s.node->y() + s.vy;
            // The step past the limit is still taken, and the turned speed undoes it in the next
            // frame. At x = 1111.5 with vx 1.3 the sprite goes to 1112.8, beyond 1112, and then
            // returns to 1111.5, so it does not turn twice in a row.
            if (x < 24 || x > kStageWidth - 24) s.vx = -s.vx;
            if (y < 124 || y > kStageHeight - 24) s.vy = -s.vy;
            s.node->setPosition(x, y);
            if (s.spin != 0) s.node->setRotation(s.node->rotation() + s.spin);
        }
        // Both coordinates stay between -150 and 0. The map is 400 wide and its window 250, so
        // these 150 pixels of play are just what keeps the window filled.
        mapNode_->setPosition(-75 + 75 * std::sin(tick_ * 0.013),
                              -75 + 75 * std::cos(tick_ * 0.017));
    }

    // The same pictures at the same places, without walking a tree.
    std::vector<DrawItem> drawList() const {
        std::vector<DrawItem> items;
        // Takes one parent at most, which is enough because no picture here lies deeper than one
        // container below the stage.
        auto place = [&items](const Shape& s, const Matrix& parent = {}) {
            items.push_back({s.art(), parent * s.localMatrix(), false, {}});
        };
        // The background has to stay the first item: the frame race takes the art of the list's
        // front as the opaque picture, which it copies without blending.
        place(*background_);
        for (const Strip& s : strips_) {
            for (const auto& half : s.node->children()) {
                place(static_cast<const Shape&>(*half), s.node->localMatrix());
            }
        }
        for (const auto& child : stage_->children()) {
            auto* shape = dynamic_cast<const Shape*>(child.get());
            // The cast passes over the strip and map containers, whose pictures are placed
            // separately. What remains is the clouds, sprites and icons in tree order, 59 of the
            // list's 70 items.
            if (shape && shape != background_.get() && shape != frame_.get()) place(*shape);
        }
        place(*mapNode_, clip_->localMatrix());
        items.back().hasClip = true;
        // Stands in for the mask's rectangle. Position and size are enough because clip_ is
        // neither scaled nor turned.
        items.back().clip = {clip_->x(), clip_->y(), 250, 250};
        place(*frame_);
        return items;
    }

private:
    struct Strip {
        std::shared_ptr<SvgArt> art;
        std::shared_ptr<DisplayObjectContainer> node;
        double speed = 0;
    };
    struct Drifter {
        std::shared_ptr<Shape> node;
        double speed;
    };
    struct Sprite {
        std::shared_ptr<Shape> node;
        double vx, vy, spin;
    };
    static std::shared_ptr<Shape> add(const std::shared_ptr<DisplayObjectContainer>& parent,
                                      std::shared_ptr<const Art> a) {
        auto shape = std::make_shared<Shape>(std::move(a));
        parent->addChild(shape);
        return shape;
    }

    std::shared_ptr<DisplayObjectContainer> stage_;
    std::shared_ptr<Shape> background_, frame_, mapNode_;
    std::shared_ptr<DisplayObjectContainer> clip_;
    std::vector<Strip> strips_;
    std::vector<Drifter> clouds_;
    std::vector<Sprite> sprites_;
    // Frames advanced so far; it sets the phase of the map's panning.
    int tick_ = 0;
};

}  // namespace bench
