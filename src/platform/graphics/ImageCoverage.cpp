/*
 * Scans the image one row of tiles at a time, classes each tile by the OR and AND of its pixels,
 * and joins equal neighbours into runs. A run with the same columns and kind as one in the row
 * above extends that run's box; otherwise it starts a new box. Boxes reach the result when they
 * stop growing, so their order is that of closing, not of position.
 */
#include "platform/graphics/ImageCoverage.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int kTile = 32;

enum class TileKind : std::uint8_t { Empty, Opaque, Translucent };

struct Run {
    int firstColumn, endColumn;
    TileKind kind;
    bool operator==(const Run&) const = default;
};

// The runs of equal, non-empty tiles in one row of tiles.
std::vector<Run> runsOfRow(const std::vector<TileKind>& kinds) {
    std::vector<Run> runs;
    for (int c = 0; c < int(kinds.size());) {
        int end = c + 1;
        while (end < int(kinds.size()) && kinds[end] == kinds[c]) ++end;
        if (kinds[c] != TileKind::Empty) runs.push_back({c, end, kinds[c]});
        c = end;
    }
    return runs;
}

std::vector<TileKind> classifyTileRow(const std::uint8_t* pixels, int stride, int width, int y0,
                                      int y1) {
    // Rounds up so a partial tile at the right edge counts: a width of 70 gives 3 columns, the
    // last 6 pixels wide.
    int columns = (width + kTile - 1) / kTile;
    // Starting values that leave the first OR and AND unchanged.
    std::vector<std::uint32_t> anyBits(columns, 0), allBits(columns, 0xffffffffu);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = pixels + std::size_t(y) * std::size_t(stride);
        for (int c = 0; c < columns; ++c) {
            int x0 = c * kTile, x1 = std::min(width, x0 + kTile);
            std::uint32_t any = 0, all = 0xffffffffu;
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p;
                std::memcpy(&p, row + std::ptrdiff_t(x) * 4, 4);
                any |= p;
                all &= p;
            }
            anyBits[c] |= any;
            allBits[c] &= all;
        }
    }
    std::vector<TileKind> kinds(columns);
    for (int c = 0; c < columns; ++c) {
        // A tile is empty only if no pixel has a bit set. The top byte of the AND stays 0xff only
        // if every alpha is 255, so a single pixel at 254 makes the tile translucent.
        kinds[c] = anyBits[c] == 0              ? TileKind::Empty
                   : (allBits[c] >> 24) == 0xff ? TileKind::Opaque
                                                : TileKind::Translucent;
    }
    return kinds;
}

}  // namespace

ImageCoverage ImageCoverage::measure(const std::uint8_t* pixels, int stride, int width,
                                     int height) {
    ImageCoverage coverage;
    // Boxes still growing downwards: a run equal to one in the row above extends its box.
    std::vector<std::pair<Run, PixelBox>> open;
    auto close = [&coverage](const Run& run, const PixelBox& box) {
        (run.kind == TileKind::Opaque ? coverage.opaque : coverage.translucent).push_back(box);
    };
    for (int y0 = 0; y0 < height; y0 += kTile) {
        int y1 = std::min(height, y0 + kTile);
        std::vector<Run> runs = runsOfRow(classifyTileRow(pixels, stride, width, y0, y1));
        std::vector<std::pair<Run, PixelBox>> next;
        for (const Run& run : runs) {
            auto same = std::find_if(open.begin(), open.end(),
                                     [&run](const auto& o) { return o.first == run; });
            if (same != open.end()) {
                // Measured from the box's top, as the last row may be short: in an image 40 high,
                // a box from 0 grows from 32 to 40.
                same->second.height = y1 - same->second.y;
                next.push_back(*same);
                // Comes after the copy into next, since erasing invalidates the iterator. What
                // remains in open after the loop is what this row did not continue.
                open.erase(same);
            } else {
                int x0 = run.firstColumn * kTile;
                next.push_back(
                    {run, {x0, y0, std::min(width, run.endColumn * kTile) - x0, y1 - y0}});
            }
        }
        for (const auto& [run, box] : open) close(run, box);
        open = std::move(next);
    }
    // Boxes that reach the bottom edge have no later row to close them.
    for (const auto& [run, box] : open) close(run, box);
    return coverage;
}

}  // namespace platform
