#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct RendererOptions {
    // Memory the rasterised art may take; the least recently used pictures go first.
    std::size_t cacheBudgetBytes = std::size_t(256) << 20;
    // Pictures of art not drawn for this many frames are dropped.
    int evictAfterIdleFrames = 600;
    // 0xAARRGGBB the frame is cleared to before a render.
    std::uint32_t clearColor = 0xff000000;
};

}  // namespace platform
