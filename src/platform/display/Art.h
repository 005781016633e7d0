#pragma once

#include <cairo.h>

#include <atomic>
#include <cstdint>

#include "platform/geom/Rect.h"

namespace platform {

// The drawable content of a leaf: vector art, a drawn shape, laid-out text. Art is immutable
// once made, so the renderer may keep its rasterised pictures keyed by the art's identity.
class Art {
public:
    Art() : id_(nextId()) {}
    virtual ~Art() = default;
    // Unique for the program's life: unlike an address, never reused by later art.
    std::uint64_t id() const { return id_; }
    // Bounds in the art's own coordinates.
    virtual Rect bounds() const = 0;
    // Draws at the art's own coordinates into the context's current transform.
    virtual void draw(cairo_t* cr) const = 0;
    // Art that covers its whole bounds with opaque pixels can skip blending.
    virtual bool isOpaque() const { return false; }

private:
    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> counter{1};
        return counter++;
    }
    std::uint64_t id_;
};

}  // namespace platform
