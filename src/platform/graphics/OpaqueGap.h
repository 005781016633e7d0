#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/BitmapData.h"

namespace platform {

// How far apart the opaque pixels of two pictures of one size lie: the shortest distance
// between the edges of a pixel opaque in one and a pixel opaque in the other, so pixels that
// overlap or touch (also corner to corner) are 0 apart and one clear pixel between them makes 1.
// A pixel is opaque from minAlpha on. Nothing when either picture has no opaque pixel.
std::optional<double> opaqueGap(const BitmapData& a, const BitmapData& b,
                                std::uint8_t minAlpha = 128);

}  // namespace platform
