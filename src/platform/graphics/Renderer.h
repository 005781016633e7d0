#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rect.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/FrameTransform.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/RendererOptions.h"

namespace platform {

class Bitmap;

// Draws display trees into bitmaps. Vector art is rasterised once per scale (and, for small
// art, per step of turn) and kept, so a frame is mostly compositing of pictures: plainly placed
// art is blitted unfiltered at the nearest whole pixel, art the cached pictures cannot match
// within a pixel is filtered bilinearly. A frame is recorded before it is drawn, so what opaque
// pictures hide is never drawn. Containers with alpha below 1 and more than one thing to draw
// are composed as a group first.
class Renderer {
public:
    explicit Renderer(const RendererOptions& options = {});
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

    const RasterCache& cache() const { return cache_; }

private:
    using Picture = DrawList::Picture;
    static Picture pictureOf(const ArtRaster& raster) {
        return {raster.pattern(), raster.width(), raster.height(), &raster.coverage(), false};
    }
    // What one render or draw call works with.
    struct Pass {
        DrawList* list;
        cairo_surface_t* target;
        const DisplayObject* root;
        Matrix rootFrame;
        bool smoothing;
    };

    void drawNode(const DisplayObject& node, const FrameTransform& parent, double parentAlpha);
    void drawContent(const DisplayObject& node, const FrameTransform& t, double alpha);
    void drawGroup(const DisplayObject& node, const FrameTransform& t, double alpha);
    void drawArt(const Art& art, const FrameTransform& t, double alpha);
    void drawVector(const Art& art, const Matrix& m, double alpha);
    void drawBitmap(const Bitmap& bitmap, const FrameTransform& t, double alpha);
    // toFrame maps picture pixels into the frame.
    void composite(const Picture& picture, const Matrix& toFrame, double alpha, bool smoothing);
    // Pushes the clip a mask makes; false when nothing is left to draw (the clip is pushed
    // all the same).
    bool clipToMask(const DisplayObject& mask);
    Matrix frameMatrixOf(const DisplayObject& object) const;
    // Drops hidden drawing, carries out the rest on the target and ends the cache's frame.
    void carryOut(DrawList& list, cairo_surface_t* target);
    // Whether an area in the frame reaches into the current clip.
    bool onStage(const Rect& area) const;

    RendererOptions options_;
    RasterCache cache_;
    Pass pass_{};
};

}  // namespace platform
