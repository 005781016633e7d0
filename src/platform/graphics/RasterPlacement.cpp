#include "platform/graphics/RasterPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/RasterCache.h"

namespace platform {

namespace {

// Art whose rim is at most this far from its origin keeps turned pictures: a tilting sprite the
// size of the hero then blits from the cache instead of being filtered every frame. Only the
// steps actually shown are kept (a hero tilting by 10 degrees either way needs about 35).
constexpr double kTurnRadius = 160;
// A blit may put a corner of the picture this far from the exact place.
constexpr double kSnapDistance = 1.0;

// An exact quarter turn, clockwise: q in 0..3.
Matrix quarterTurn(int q) {
    static const Matrix turns[4] = {
        {1, 0, 0, 1, 0, 0}, {0, 1, -1, 0, 0, 0}, {-1, 0, 0, -1, 0, 0}, {0, -1, 1, 0, 0, 0}};
    return turns[q & 3];
}

Matrix turnBy(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

}  // namespace

RasterPlacement RasterPlacement::choose(const Matrix& frame, const Rect& artBounds) {
    RasterPlacement p;
    // frame = turn(theta) * [sx skew; 0 sy]: the turn of the x axis, then what is left.
    double theta = std::atan2(frame.b, frame.a);
    double cs = std::cos(theta), sn = std::sin(theta);
    double sx = std::hypot(frame.a, frame.b);
    double sy = -frame.c * sn + frame.d * cs;
    p.mirrored = sy < 0;
    p.scaleX = RasterCache::quantise(sx, artBounds.width);
    p.scaleY = RasterCache::quantise(std::abs(sy), artBounds.height);
    if (p.scaleX == 0 || p.scaleY == 0) return p;

    Point corners[4] = {{artBounds.x * p.scaleX, artBounds.y * p.scaleY},
                        {artBounds.right() * p.scaleX, artBounds.y * p.scaleY},
                        {artBounds.x * p.scaleX, artBounds.bottom() * p.scaleY},
                        {artBounds.right() * p.scaleX, artBounds.bottom() * p.scaleY}};
    double radius = 0;
    for (const Point& c : corners) radius = std::max(radius, std::hypot(c.x, c.y));

    constexpr double kFullTurn = 2 * std::numbers::pi;
    int quarter = int(std::lround(theta / (kFullTurn / 4)));
    Matrix turn = quarterTurn(quarter);
    if (radius <= kTurnRadius) {
        // Steps of at most a pixel at the rim, a multiple of four so quarter turns are steps.
        int turns = 4 * std::max(1, int(std::ceil(kFullTurn * radius / 4)));
        int step = int(std::lround(theta / kFullTurn * turns));
        step = ((step % turns) + turns) % turns;
        if (step % (turns / 4) != 0) {
            p.turn = step;
            p.turns = turns;
            turn = turnBy(kFullTurn * step / turns);
        } else {
            turn = quarterTurn(step / (turns / 4));
        }
    }
    p.unit = p.mirrored ? turn * Matrix::scaling(1, -1) : turn;

    // Where the picture's corners go with the stepped placement against the exact matrix.
    Matrix placed = p.unit * Matrix::scaling(p.scaleX, p.scaleY);
    Matrix exact{frame.a, frame.b, frame.c, frame.d, 0, 0};
    Matrix residual = exact * placed.inverted();
    p.snapped = true;
    for (const Point& c : corners) {
        Point at = p.unit.apply(c);
        Point moved = residual.apply(at);
        if (std::hypot(moved.x - at.x, moved.y - at.y) > kSnapDistance) p.snapped = false;
    }
    return p;
}

}  // namespace platform
