#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/FrameTransform.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/RasterPlacement.h"
#include "platform/graphics/WholePixels.h"

namespace platform {

namespace {

// Matrix entries this close to 0 or 1 come from rounding (a quarter turn's cosine).
constexpr double kTolerance = 1e-9;

bool near(double v, double target) {
    return std::abs(v - target) < kTolerance;
}

bool linearIsIdentity(const Matrix& m) {
    return near(m.a, 1) && near(m.b, 0) && near(m.c, 0) && near(m.d, 1);
}

// Quarter turns and mirrors map whole pixels onto whole pixels.
bool linearIsSignedPermutation(const Matrix& m) {
    bool straight =
        near(m.b, 0) && near(m.c, 0) && near(std::abs(m.a), 1) && near(std::abs(m.d), 1);
    bool turned = near(m.a, 0) && near(m.d, 0) && near(std::abs(m.b), 1) && near(std::abs(m.c), 1);
    return straight || turned;
}

Matrix rounded(const Matrix& m) {
    return {std::round(m.a), std::round(m.b),  std::round(m.c),
            std::round(m.d), std::round(m.tx), std::round(m.ty)};
}

bool hasBitmapData(const DisplayObject& node) {
    auto* bitmap = dynamic_cast<const Bitmap*>(&node);
    return bitmap && bitmap->bitmapData();
}

// How many things a subtree draws, counting no further than limit.
int countDrawables(const DisplayObject& node, int limit) {
    int n = node.art() || hasBitmapData(node) ? 1 : 0;
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children()) {
            if (n >= limit) break;
            if (child->visible() && !child->isMask() && child->alpha() > 0) {
                n += countDrawables(*child, limit - n);
            }
        }
    }
    return n;
}

}  // namespace

// The renderer's state and its walk over the tree, apart from the header so the game does not
// see the draw list or the cache.
class Renderer::Impl {
public:
    explicit Impl(const RendererOptions& options)
        : options_(options), cache_(options.cacheBudgetBytes, options.evictAfterIdleFrames) {}

    void render(const DisplayObject& root, BitmapData& frame, const Matrix& base);
    void draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix,
              const Rect* clip, bool smoothing);
    void warm(const DisplayObject& root, int width, int height, const Matrix& base);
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

Renderer::Renderer(const RendererOptions& options) : impl_(std::make_unique<Impl>(options)) {}

Renderer::~Renderer() = default;

Renderer& Renderer::shared() {
    static Renderer renderer;
    return renderer;
}

void Renderer::render(const DisplayObject& root, BitmapData& frame, const Matrix& base) {
    impl_->render(root, frame, base);
}

void Renderer::draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix,
                    const Rect* clip, bool smoothing) {
    impl_->draw(source, target, matrix, clip, smoothing);
}

void Renderer::warm(const DisplayObject& root, int width, int height, const Matrix& base) {
    impl_->warm(root, width, height, base);
}

const RasterCache& Renderer::cache() const {
    return impl_->cache();
}

void Renderer::Impl::render(const DisplayObject& root, BitmapData& frame, const Matrix& base) {
    Pass outer = pass_;
    DrawList list(frame.width(), frame.height());
    pass_ = {&list, frame.surface(), &root, base * root.localMatrix(), true};
    list.fill(options_.clearColor);
    drawNode(root, FrameTransform(base), 1.0);
    carryOut(list, frame.surface());
    pass_ = outer;
}

void Renderer::Impl::warm(const DisplayObject& root, int width, int height, const Matrix& base) {
    Pass outer = pass_;
    // The frame's drawing is recorded as render records it, to learn which pictures it needs,
    // and then dropped.
    DrawList list(width, height);
    pass_ = {&list, nullptr, &root, base * root.localMatrix(), true};
    cache_.beginBatch();
    drawNode(root, FrameTransform(base), 1.0);
    cache_.makeBatch();
    pass_ = outer;
}

void Renderer::Impl::draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix,
                          const Rect* clip, bool smoothing) {
    Pass outer = pass_;
    DrawList list(target.width(), target.height());
    pass_ = {&list, target.surface(), &source, matrix, smoothing};
    if (clip) list.pushClip(outwardPixels(*clip));
    if (!list.clipBox().isEmpty()) drawContent(source, FrameTransform(matrix), 1.0);
    carryOut(list, target.surface());
    pass_ = outer;
}

void Renderer::Impl::carryOut(DrawList& list, cairo_surface_t* target) {
    list.removeHidden();
    cairo_t* cr = cairo_create(target);
    list.execute(cr);
    cairo_destroy(cr);
    cache_.endFrame();
}

void Renderer::Impl::drawNode(const DisplayObject& node, const FrameTransform& parent,
                              double parentAlpha) {
    if (!node.visible() || node.isMask()) return;
    double alpha = parentAlpha * node.alpha();
    if (alpha <= 0) return;
    FrameTransform t = parent.then(node.localMatrix());
    const DisplayObject* mask = node.mask();
    if (!mask) {
        drawContent(node, t, alpha);
        return;
    }
    if (clipToMask(*mask)) drawContent(node, t, alpha);
    pass_.list->popClip();
}

void Renderer::Impl::drawContent(const DisplayObject& node, const FrameTransform& t, double alpha) {
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    // Children that overlap must blend with each other at full strength before the group
    // fades; a single drawable can take the alpha itself.
    if (container && alpha < 1 && countDrawables(node, 2) >= 2) {
        drawGroup(node, t, alpha);
        return;
    }
    if (const Art* art = node.art()) {
        drawArt(*art, t, alpha);
    } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
        drawBitmap(*bitmap, t, alpha);
    }
    if (container) {
        for (const auto& child : container->children()) drawNode(*child, t, alpha);
    }
}

void Renderer::Impl::drawGroup(const DisplayObject& node, const FrameTransform& t, double alpha) {
    // The group's surface is only as large as its part of the clip.
    Rect area = outwardPixels(t.matrix().applyToRect(node.localBounds()))
                    .intersection(pass_.list->clipBox());
    if (area.isEmpty()) return;
    pass_.list->beginGroup(area);
    drawContent(node, t, 1.0);
    pass_.list->endGroup(alpha);
}

void Renderer::Impl::drawArt(const Art& art, const FrameTransform& t, double alpha) {
    const Matrix& m = t.matrix();
    Rect bounds = art.bounds();
    if (!onStage(m.applyToRect(bounds))) return;
    if (t.translationOnly()) {
        const ArtRaster* raster = cache_.obtain(art, 1, 1);
        if (!raster) return drawVector(art, m, alpha);
        pass_.list->blit(pictureOf(*raster), t.snappedX() + raster->originX(),
                         t.snappedY() + raster->originY(), alpha);
        return;
    }
    RasterPlacement p = RasterPlacement::choose(m, bounds);
    if (p.scaleX == 0 || p.scaleY == 0) return;
    if (p.snapped && p.turns > 0) {
        const ArtRaster* turned =
            cache_.obtainTurned(art, p.scaleX, p.scaleY, p.turn, p.turns, p.mirrored, p.unit);
        if (!turned) return drawVector(art, m, alpha);
        pass_.list->blit(pictureOf(*turned), int(std::lround(m.tx)) + turned->originX(),
                         int(std::lround(m.ty)) + turned->originY(), alpha);
        return;
    }
    const ArtRaster* raster = cache_.obtain(art, p.scaleX, p.scaleY);
    if (!raster) return drawVector(art, m, alpha);
    Matrix origin = Matrix::translation(raster->originX(), raster->originY());
    if (p.snapped) {
        // A quarter turn or mirror of the upright picture: whole pixels onto whole pixels.
        Matrix placed = p.unit * origin;
        placed.tx += m.tx;
        placed.ty += m.ty;
        composite(pictureOf(*raster), placed, alpha, false);
    } else {
        composite(pictureOf(*raster), m * Matrix::scaling(1 / p.scaleX, 1 / p.scaleY) * origin,
                  alpha, pass_.smoothing);
    }
}

void Renderer::Impl::drawVector(const Art& art, const Matrix& m, double alpha) {
    pass_.list->vector(art, m, alpha);
}

void Renderer::Impl::drawBitmap(const Bitmap& bitmap, const FrameTransform& t, double alpha) {
    const Matrix& m = t.matrix();
    Bitmap::Picture chosen =
        bitmap.pictureFor(std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)));
    const BitmapData* data = chosen.data;
    // A bitmap cannot be drawn into itself.
    if (!data || data->rect().isEmpty() || data->surface() == pass_.target) return;
    if (!onStage(m.applyToRect(bitmap.localBounds()))) return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(data->surface());
    Picture picture{pattern, data->width(), data->height(), nullptr, !data->transparent()};
    if (t.translationOnly() && chosen.density == 1) {
        pass_.list->blit(picture, t.snappedX(), t.snappedY(), alpha);
    } else {
        double unit = 1.0 / chosen.density;
        composite(picture, m * Matrix::scaling(unit, unit), alpha,
                  pass_.smoothing && bitmap.smoothing());
    }
    cairo_pattern_destroy(pattern);
}

void Renderer::Impl::composite(const Picture& picture, const Matrix& toFrame, double alpha,
                               bool smoothing) {
    if (linearIsIdentity(toFrame)) {
        pass_.list->blit(picture, int(std::lround(toFrame.tx)), int(std::lround(toFrame.ty)),
                         alpha);
    } else if (linearIsSignedPermutation(toFrame)) {
        pass_.list->transformed(picture, rounded(toFrame), alpha, CAIRO_FILTER_FAST);
    } else {
        pass_.list->transformed(picture, toFrame, alpha,
                                smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_FAST);
    }
}

bool Renderer::Impl::clipToMask(const DisplayObject& mask) {
    Rect bounds = mask.localBounds();
    Matrix m = frameMatrixOf(mask);
    if (near(m.b, 0) && near(m.c, 0)) {
        // An upright mask clips at whole pixels, which keeps compositing on the fast path.
        Rect r = m.applyToRect(bounds);
        double x0 = std::round(r.x), y0 = std::round(r.y);
        pass_.list->pushClip(Rect{x0, y0, std::round(r.right()) - x0, std::round(r.bottom()) - y0});
    } else {
        Point corners[4] = {m.apply({bounds.x, bounds.y}), m.apply({bounds.right(), bounds.y}),
                            m.apply({bounds.right(), bounds.bottom()}),
                            m.apply({bounds.x, bounds.bottom()})};
        pass_.list->pushClip(corners);
    }
    return !bounds.isEmpty() && !pass_.list->clipBox().isEmpty();
}

Matrix Renderer::Impl::frameMatrixOf(const DisplayObject& object) const {
    Matrix path;
    const DisplayObject* node = &object;
    for (; node && node != pass_.root; node = node->parent()) path = node->localMatrix() * path;
    if (node) return pass_.rootFrame * path;
    // A mask outside the drawn subtree: through the top of the tree it shares with the root.
    return pass_.rootFrame * pass_.root->concatenatedMatrix().inverted() *
           object.concatenatedMatrix();
}

bool Renderer::Impl::onStage(const Rect& area) const {
    // A pixel of margin: snapping and filtering may reach one pixel beyond the bounds.
    Rect grown{area.x - 1, area.y - 1, area.width + 2, area.height + 2};
    return grown.intersects(pass_.list->clipBox());
}

}  // namespace platform
