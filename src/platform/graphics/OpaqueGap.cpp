#include "platform/graphics/OpaqueGap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

struct Pixel {
    int x, y;
};

// Which pixels are opaque, one flag a pixel, row by row.
std::vector<bool> opaqueMask(const BitmapData& picture, std::uint8_t minAlpha) {
    const int w = picture.width(), h = picture.height();
    std::vector<bool> mask(static_cast<std::size_t>(w) * h);
    const std::uint8_t* rows = picture.data();
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(rows + std::ptrdiff_t(y) * picture.stride());
        for (int x = 0; x < w; ++x) {
            // An opaque bitmap has no alpha of its own: every pixel counts.
            const std::uint8_t alpha = picture.transparent() ? row[x] >> 24 : 0xff;
            mask[static_cast<std::size_t>(y) * w + x] = alpha >= minAlpha;
        }
    }
    return mask;
}

// The opaque pixels with a clear neighbour or at the picture's edge: the nearest pair of two
// shapes that do not overlap always lies on their outlines.
std::vector<Pixel> outline(const std::vector<bool>& mask, int w, int h) {
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<std::size_t>(y) * w + x];
    };
    std::vector<Pixel> edge;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!opaque(x, y)) continue;
            const bool inner = opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) &&
                               opaque(x, y + 1) && x > 0 && y > 0 && x < w - 1 && y < h - 1;
            if (!inner) edge.push_back({x, y});
        }
    }
    return edge;
}

}  // namespace

std::optional<double> opaqueGap(const BitmapData& a, const BitmapData& b, std::uint8_t minAlpha) {
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    const std::vector<bool> maskA = opaqueMask(a, minAlpha);
    const std::vector<bool> maskB = opaqueMask(b, minAlpha);
    const int strideA = a.width(), strideB = b.width();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (maskA[static_cast<std::size_t>(y) * strideA + x] &&
                maskB[static_cast<std::size_t>(y) * strideB + x]) {
                return 0.0;
            }
        }
    }
    const std::vector<Pixel> edgeA = outline(maskA, a.width(), a.height());
    const std::vector<Pixel> edgeB = outline(maskB, b.width(), b.height());
    if (edgeA.empty() || edgeB.empty()) return std::nullopt;
    long best = std::numeric_limits<long>::max();
    for (const Pixel& p : edgeA) {
        for (const Pixel& q : edgeB) {
            // Between the pixels' edges: neighbours are 0 apart.
            const long dx = std::max(std::abs(p.x - q.x) - 1, 0);
            const long dy = std::max(std::abs(p.y - q.y) - 1, 0);
            best = std::min(best, dx * dx + dy * dy);
        }
    }
    return std::sqrt(static_cast<double>(best));
}

}  // namespace platform
