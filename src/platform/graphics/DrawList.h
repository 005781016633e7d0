#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/Art.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rect.h"
#include "platform/graphics/ImageCoverage.h"

namespace platform {

// One frame's drawing, recorded first and carried out after: pictures hidden behind opaque
// pictures drawn later (the background under the land, the clear under the background) are
// dropped, fully or in part, before any pixel moves. Coordinates are the target's pixels.
class DrawList {
public:
    // A picture to composite. Its pattern is referenced until the list is reset.
    struct Picture {
        cairo_pattern_t* pattern;
        int width, height;
        const ImageCoverage* coverage;  // nullptr: the whole picture is alike
        bool opaque;                    // without coverage: every pixel is opaque
    };

    DrawList(int width, int height);
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Clips narrow until popped: an upright rectangle of whole pixels, or any four-cornered
    // shape (drawn with an exact path).
    void pushClip(const Rect& pixels);
    void pushClip(const Point (&corners)[4]);
    void popClip();
    // Whole pixels around the current clip.
    const Rect& clipBox() const { return clips_.back().box; }

    // Replaces the clip's area with a colour (0xAARRGGBB).
    void fill(std::uint32_t argb);
    // The picture's pixel (0, 0) lands at (x, y) unfiltered.
    void blit(const Picture& picture, int x, int y, double alpha);
    void transformed(const Picture& picture, const Matrix& toFrame, double alpha,
                     cairo_filter_t filter);
    void vector(const Art& art, const Matrix& toFrame, double alpha);
    // What is drawn until endGroup is composed on its own within area, then faded by alpha.
    void beginGroup(const Rect& area);
    void endGroup(double alpha);

    // Drops or trims what opaque pictures drawn later hide.
    void removeHidden();
    void execute(cairo_t* cr) const;

private:
    enum class Kind { Fill, Blit, Transformed, Vector, Group };
    struct Op {
        Kind kind;
        int depth;  // groups this op is inside
        Rect clip;
        int clipShape;  // innermost exact clip shape, -1 for none
        double alpha = 1;
        Rect bounds;  // whole pixels the op may touch
        // Blit and fill: boxes in target pixels, the opaque ones first.
        std::size_t boxesBegin = 0, opaqueEnd = 0, boxesEnd = 0;
        cairo_pattern_t* pattern = nullptr;
        int x = 0, y = 0;
        std::uint32_t colour = 0;
        Matrix matrix;
        cairo_filter_t filter = CAIRO_FILTER_FAST;
        const Art* art = nullptr;
        std::size_t groupEnd = 0;  // for a group: the index after its last op
        bool clipped = false;      // reaches past the clip box, which must then be set
        bool dropped = false;
    };
    struct ClipLevel {
        Rect box;
        int shape;
    };
    struct ClipShape {
        Point corners[4];
        int parent;
    };

    Op& add(Kind kind, const Rect& bounds);
    void addBoxes(std::span<const PixelBox> boxes, int x, int y, const Rect& clip);
    std::size_t keepVisible(std::size_t begin, std::size_t end, const cairo_region_t* covered);
    void run(cairo_t* cr, std::size_t begin, std::size_t end) const;
    void runOp(cairo_t* cr, const Op& op) const;
    void applyShapes(cairo_t* cr, int shape) const;
    void addBoxPaths(cairo_t* cr, std::size_t begin, std::size_t end) const;

    std::vector<Op> ops_;
    std::vector<PixelBox> boxes_;
    std::vector<ClipLevel> clips_;
    std::vector<ClipShape> shapes_;
    std::vector<std::size_t> openGroups_;
};

}  // namespace platform
