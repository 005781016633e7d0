/*
 * Keeps pictures in a list ordered by use, with a map from key to list node. A lookup that hits
 * moves its node to the front and stamps the current frame; a miss makes the picture and inserts
 * it, evicting from the back to make room. During a batch, misses on upright pictures are only
 * noted, then made in parallel and inserted afterwards. The cache owns what it returns, so a
 * pointer is good only until its entry is evicted.
 */
#include "platform/graphics/RasterCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/content/ParallelWork.h"

namespace platform {

namespace {

// Art up to this many pixels across (at the drawn scale) steps by whole pixels.
constexpr double kSmallArtPixels = 256;

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

RasterCache::RasterCache(std::size_t budgetBytes, int maxIdleFrames)
    : budget_(budgetBytes), maxIdleFrames_(maxIdleFrames) {}

std::size_t RasterCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.artId * 0x9e3779b97f4a7c15ull;
    h ^= bitsOf(k.scaleX) + 0x632be59bd9b4e019ull + (h << 6) + (h >> 2);
    h ^= bitsOf(k.scaleY) + 0x8cb92ba72f3d8dd7ull + (h << 6) + (h >> 2);
    h ^= std::uint64_t(k.turn) << 1 ^ std::uint64_t(k.turns) << 20 ^ std::uint64_t(k.mirrored);
    return std::size_t(h);
}

double RasterCache::quantise(double scale, double extent) {
    if (scale <= 0) return 0;
    double pixels = scale * extent;
    if (extent > 0 && pixels <= kSmallArtPixels) {
        // Scale 1 stays exact so plainly placed art reproduces its vector drawing.
        if (std::abs(scale - 1) * extent <= 0.5) return 1;
        // Rounds to a whole pixel count, at least one: extent 100 at scale 0.503 is 50.3 pixels,
        // so the result is 50 / 100 = 0.5.
        return std::max(1.0, std::round(pixels)) / extent;
    }
    double steps = scale < 0.125 ? 256 : scale <= 8 ? 32 : 4;
    // A step within half a pixel of the drawn size may be blitted; otherwise the next step up
    // keeps the filtered picture sharp.
    double nearest = std::round(scale * steps) / steps;
    if (nearest > 0 && std::abs(scale - nearest) * extent <= 0.5) return nearest;
    // Rounding up means the picture is shrunk when drawn: extent 1000 at scale 0.51 is 10 pixels
    // off 16/32, so it takes 17/32 = 0.53125.
    return std::max(1.0, std::ceil(scale * steps)) / steps;
}

const ArtRaster* RasterCache::find(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in index_ stays valid.
    recent_.splice(recent_.begin(), recent_, found->second);
    found->second->lastFrame = frame_;
    return found->second->raster.get();
}

const ArtRaster* RasterCache::insert(const Key& key, std::unique_ptr<ArtRaster> raster) {
    // A failed picture is not remembered, so the next request for its key tries again.
    if (!raster) return nullptr;
    while (!recent_.empty() && bytes_ + raster->bytes() > budget_) evictOldest();
    bytes_ += raster->bytes();
    recent_.push_front({key, std::move(raster), frame_});
    // Expects a key not yet held: emplace would leave an existing key pointing at its old node.
    index_.emplace(key, recent_.begin());
    return recent_.front().raster.get();
}

const ArtRaster* RasterCache::obtain(const Art& art, double scaleX, double scaleY) {
    Key key{art.id(), scaleX, scaleY};
    if (const ArtRaster* found = find(key)) return found;
    if (batching_) {
        auto& [noted, keys] = wanted_[art.id()];
        // Only the address is kept, so the art must outlive the batch.
        noted = &art;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        return nullptr;
    }
    ++rasterised_;
    return insert(key, ArtRaster::create(art, scaleX, scaleY, budget_ / 4));
}

void RasterCache::beginBatch() {
    batching_ = true;
    wanted_.clear();
}

void RasterCache::makeBatch() {
    batching_ = false;
    std::vector<std::pair<const Art*, std::vector<Key>>> arts;
    for (auto& [id, wanted] : wanted_) arts.push_back(std::move(wanted));
    wanted_.clear();
    // One art's pictures are made one after the other: a document is drawn by one thread at a
    // time.
    std::vector<std::vector<std::unique_ptr<ArtRaster>>> made(arts.size());
    // Each job writes only its own element of made, which is sized beforehand, so no lock is
    // needed. The list, index and byte count are touched only in the loop after it.
    runInParallel(arts.size(), [&](std::size_t i) {
        const auto& [art, keys] = arts[i];
        for (const Key& key : keys) {
            made[i].push_back(ArtRaster::create(*art, key.scaleX, key.scaleY, budget_ / 4));
        }
    });
    for (std::size_t i = 0; i < arts.size(); ++i) {
        for (std::size_t k = 0; k < arts[i].second.size(); ++k) {
            insert(arts[i].second[k], std::move(made[i][k]));
            ++rasterised_;
        }
    }
}

const ArtRaster* RasterCache::obtainTurned(const Art& art, double scaleX, double scaleY, int turn,
                                           int turns, bool mirrored, const Matrix& unit) {
    Key key{art.id(), scaleX, scaleY, turn, turns, mirrored};
    if (const ArtRaster* found = find(key)) return found;
    const ArtRaster* upright = obtain(art, scaleX, scaleY);
    if (!upright) return nullptr;
    // The upright picture is read before insert runs; insert may evict it, so it must not be used
    // afterwards.
    return insert(key, ArtRaster::turned(*upright, unit, budget_ / 4));
}

void RasterCache::endFrame() {
    // The back holds the oldest stamp, so the loop can stop at the first entry still fresh. With a
    // limit of 2, a picture last used in frame 5 survives the end of frame 7 and goes at the end
    // of frame 8.
    while (!recent_.empty() && frame_ - recent_.back().lastFrame > std::uint64_t(maxIdleFrames_)) {
        evictOldest();
    }
    ++frame_;
}

void RasterCache::evictOldest() {
    Entry& oldest = recent_.back();
    // The size and key are read before pop_back destroys the entry. The list must not be empty.
    bytes_ -= oldest.raster->bytes();
    index_.erase(oldest.key);
    recent_.pop_back();
}

}  // namespace platform
