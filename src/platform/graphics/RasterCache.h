#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/Art.h"
#include "platform/graphics/ArtRaster.h"

namespace platform {

// Rasterised art keyed by the art's identity and a quantised scale, least recently used first
// out once the pictures exceed a memory budget, and dropped when unused for a number of frames.
class RasterCache {
public:
    RasterCache(std::size_t budgetBytes, int maxIdleFrames);

    // The picture of the art at a quantised scale, rasterised on first use; nullptr when the art
    // is empty or too big to keep (a quarter of the budget).
    const ArtRaster* obtain(const Art& art, double scaleX, double scaleY);
    // The upright picture turned by step turn of turns (and mirrored), made from the upright one
    // on first use.
    const ArtRaster* obtainTurned(const Art& art, double scaleX, double scaleY, int turn, int turns,
                                  bool mirrored, const Matrix& unit);
    // Ends a frame: pictures not used for more than maxIdleFrames frames are dropped.
    void endFrame();

    // Rasterising ahead on a few threads: between beginBatch and makeBatch, obtain notes each
    // upright picture it does not hold and gives nullptr; makeBatch makes the noted pictures,
    // each art's on one thread, and keeps them.
    void beginBatch();
    void makeBatch();

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return index_.size(); }
    // How many pictures were rasterised from art since the cache was made.
    std::uint64_t rasterised() const { return rasterised_; }

    // The scale art of a given extent (along one axis) is rasterised at for a drawn scale. Small
    // art steps by whole pixels of its size, so the picture's edge is within half a pixel of the
    // exact one and may be blitted; a scaling animation makes at most one picture per pixel of
    // growth. Large art steps by 1/32 (1, 1.5 and 2 among them): a step within half a pixel is
    // blitted, in between the next step up is filtered.
    static double quantise(double scale, double extent);

private:
    struct Key {
        std::uint64_t artId;
        double scaleX, scaleY;
        int turn = 0, turns = 0;
        bool mirrored = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        std::unique_ptr<ArtRaster> raster;
        std::uint64_t lastFrame;
    };
    const ArtRaster* find(const Key& key);
    const ArtRaster* insert(const Key& key, std::unique_ptr<ArtRaster> raster);
    void evictOldest();

    std::size_t budget_;
    int maxIdleFrames_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
    std::uint64_t rasterised_ = 0;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    // The pictures a batch has noted, by art.
    bool batching_ = false;
    std::unordered_map<std::uint64_t, std::pair<const Art*, std::vector<Key>>> wanted_;
};

}  // namespace platform
