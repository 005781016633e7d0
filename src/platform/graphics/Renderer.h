#pragma once

#include <memory>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rect.h"
#include "platform/graphics/RendererOptions.h"

namespace platform {

class BitmapData;
class DisplayObject;
class RasterCache;

// Draws display trees into bitmaps. Vector art is rasterised once per scale (and, for small
// art, per step of turn) and kept, so a frame is mostly compositing of pictures: plainly placed
// art is blitted unfiltered at the nearest whole pixel, art the cached pictures cannot match
// within a pixel is filtered bilinearly. A frame is recorded before it is drawn, so what opaque
// pictures hide is never drawn. Containers with alpha below 1 and more than one thing to draw
// are composed as a group first.
class Renderer {
public:
    explicit Renderer(const RendererOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer BitmapData::draw uses; a game drawing its stage through it shares the cache.
    static Renderer& shared();

    // Clears the frame and draws the tree; the root's own transform, alpha, visibility and
    // mask apply, after base.
    void render(const DisplayObject& root, BitmapData& frame, const Matrix& base = {});
    // Draws an object and its children over what the target holds, the object's own space
    // mapped by matrix (its own transform, alpha, visibility and mask do not apply).
    void draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix = {},
              const Rect* clip = nullptr, bool smoothing = true);

    // Rasterises ahead, on a few threads, the art a render of the tree into a frame of that
    // size would rasterise, so that render only composites; draws nothing.
    void warm(const DisplayObject& root, int width, int height, const Matrix& base = {});

    // The rasterised art kept between frames.
    const RasterCache& cache() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
