// A representative game frame at 1136 x 640: an opaque background, four land strips scrolling
// by fractional pixels, five clouds, forty 48 x 48 sprites (ten turning and scaled), fourteen
// HUD icons, a masked 250 x 250 map and a mostly transparent frame on top, all SVG art.
// Reports the renderer's median and 99th percentile frame time next to plain cairo compositing
// of the same pictures and a memcpy of as many bytes as they cover, with the frame drawn at the
// stage's size and at twice it (a window of 2272 x 1280).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameTiming.h"
#include "GameScene.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SvgArt.h"

using namespace platform;
using namespace bench;

namespace {

// Pictures of every art at the frame's scale, rasterised before timing, for the plain
// compositing.
class PlainCompositor {
public:
    explicit PlainCompositor(double scale) : scale_(scale) {}
    ~PlainCompositor() {
        for (auto& [art, image] : images_) cairo_surface_destroy(image.surface);
    }

    void draw(const std::vector<DrawItem>& items, cairo_surface_t* target, const Art* opaque) {
        cairo_t* cr = cairo_create(target);
        for (const DrawItem& item : items) {
            const Image& image = imageOf(*item.art);
            Matrix m = inFrame(item.matrix) * Matrix::translation(image.originX, image.originY);
            if (item.hasClip) {
                Rect clip = scaled(item.clip);
                cairo_save(cr);
                cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
                cairo_clip(cr);
            }
            cairo_set_operator(cr,
                               item.art == opaque ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
            if (m.isTranslationOnly()) {
                cairo_set_source_surface(cr, image.surface, std::round(m.tx), std::round(m.ty));
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
            } else {
                cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
                cairo_matrix_invert(&cm);
                cairo_set_source_surface(cr, image.surface, 0, 0);
                cairo_pattern_set_matrix(cairo_get_source(cr), &cm);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            }
            cairo_paint(cr);
            if (item.hasClip) cairo_restore(cr);
        }
        cairo_destroy(cr);
    }

    // Bytes of frame the list covers: each picture's on-stage box, clipped.
    std::size_t touchedBytes(const std::vector<DrawItem>& items) {
        double pixels = 0;
        Rect stage = scaled({0, 0, kStageWidth, kStageHeight});
        for (const DrawItem& item : items) {
            const Image& image = imageOf(*item.art);
            Rect r = (inFrame(item.matrix) * Matrix::translation(image.originX, image.originY))
                         .applyToRect({0, 0, double(image.width), double(image.height)})
                         .intersection(stage);
            if (item.hasClip) r = r.intersection(scaled(item.clip));
            pixels += r.width * r.height;
        }
        return std::size_t(pixels) * 4;
    }

private:
    struct Image {
        cairo_surface_t* surface;
        int originX, originY, width, height;
    };
    // A stage matrix of art as it maps the art's picture (rasterised at the scale) into the frame.
    Matrix inFrame(const Matrix& m) const {
        return Matrix::scaling(scale_, scale_) * m * Matrix::scaling(1 / scale_, 1 / scale_);
    }
    Rect scaled(const Rect& r) const {
        return {r.x * scale_, r.y * scale_, r.width * scale_, r.height * scale_};
    }
    const Image& imageOf(const Art& a) {
        if (auto found = images_.find(&a); found != images_.end()) return found->second;
        Rect b = scaled(a.bounds());
        int x0 = int(std::floor(b.x)), y0 = int(std::floor(b.y));
        int w = int(std::ceil(b.right())) - x0, h = int(std::ceil(b.bottom())) - y0;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, -x0, -y0);
        cairo_scale(cr, scale_, scale_);
        a.draw(cr);
        cairo_destroy(cr);
        return images_.emplace(&a, Image{surface, x0, y0, w, h}).first->second;
    }
    double scale_;
    std::unordered_map<const Art*, Image> images_;
};

// The three ways of making a frame, each over its own copy of the scene moving alike: the
// renderer drawing the tree, plain cairo compositing the same pre-rasterised pictures at the
// same places, and a memcpy of as many bytes as those pictures cover (the memory floor).
class FrameRace {
public:
    explicit FrameRace(int scale)
        : scale_(scale),
          frame_(kStageWidth * scale, kStageHeight * scale, false),
          plainFrame_(kStageWidth * scale, kStageHeight * scale, false),
          plain_(scale),
          background_(plainScene_.drawList().front().art),
          floorTarget_(std::size_t(frame_.stride()) * std::size_t(frame_.height())) {
        for (int i = 0; i < kWarmUpFrames; ++i) {
            renderFrame();
            plainFrame();
            floorFrame();
        }
    }

    double renderFrame() {
        renderScene_.advance();
        return millisecondsOf([&] {
            renderer_.render(renderScene_.stage(), frame_, Matrix::scaling(scale_, scale_));
        });
    }
    double plainFrame() {
        plainScene_.advance();
        std::vector<DrawItem> items = plainScene_.drawList();
        return millisecondsOf([&] { plain_.draw(items, plainFrame_.surface(), background_); });
    }
    double floorFrame() {
        floorScene_.advance();
        std::size_t touched = plain_.touchedBytes(floorScene_.drawList());
        if (floorSource_.size() < touched) floorSource_.resize(touched, 1);
        touchedTotal_ += touched;
        ++floorFrames_;
        return millisecondsOf([&] {
            for (std::size_t offset = 0; offset < touched; offset += floorTarget_.size()) {
                std::size_t n = std::min(floorTarget_.size(), touched - offset);
                std::memcpy(floorTarget_.data(), floorSource_.data() + offset, n);
            }
            benchmark::DoNotOptimize(floorTarget_.data());
        });
    }
    double touchedMegabytes() const { return double(touchedTotal_) / double(floorFrames_) / 1e6; }
    double cacheMegabytes() const { return double(renderer_.cache().bytes()) / 1e6; }

private:
    double scale_;
    GameScene renderScene_, plainScene_, floorScene_;
    Renderer renderer_;
    BitmapData frame_, plainFrame_;
    PlainCompositor plain_;
    const Art* background_;
    std::vector<std::uint8_t> floorSource_, floorTarget_;
    std::size_t touchedTotal_ = 0, floorFrames_ = 0;
};

// Each iteration is a round of 50 frames of each way in turn, so each runs with its own data
// warm as a game's frames would, and all three see the same machine. Every frame's time is
// kept; the iteration time is the renderer's mean, the rest are counters. The argument is the
// frame's scale of the stage.
void gameFrame(benchmark::State& state) {
    constexpr int kFramesPerRound = 50;
    FrameRace race(int(state.range(0)));
    state.SetLabel(std::to_string(state.range(0)) + "x");
    std::vector<double> rendered, composited, copied;
    for (auto _ : state) {
        double renderTotal = 0;
        for (int i = 0; i < kFramesPerRound; ++i) {
            rendered.push_back(race.renderFrame());
            renderTotal += rendered.back();
        }
        for (int i = 0; i < kFramesPerRound; ++i) composited.push_back(race.plainFrame());
        for (int i = 0; i < kFramesPerRound; ++i) copied.push_back(race.floorFrame());
        state.SetIterationTime(renderTotal / kFramesPerRound / 1000);
    }
    double renderMedian = percentile(rendered, 0.5);
    double plainMedian = percentile(composited, 0.5);
    double floorMedian = percentile(copied, 0.5);
    state.counters["render_p50_ms"] = renderMedian;
    state.counters["render_p99_ms"] = percentile(rendered, 0.99);
    state.counters["cairo_p50_ms"] = plainMedian;
    state.counters["cairo_p99_ms"] = percentile(composited, 0.99);
    state.counters["floor_p50_ms"] = floorMedian;
    state.counters["x_cairo"] = renderMedian / plainMedian;
    state.counters["x_floor"] = renderMedian / floorMedian;
    state.counters["touched_MB"] = race.touchedMegabytes();
    state.counters["cache_MB"] = race.cacheMegabytes();
}

BENCHMARK(gameFrame)->Arg(1)->Arg(2)->UseManualTime()->Iterations(60)->Unit(
    benchmark::kMillisecond);

}  // namespace
