/*
 * Drawing calls are recorded as ops in painting order, and nothing reaches cairo until execute().
 * Recording copies the current clip into the op; blits and fills also put their pixel boxes into
 * one shared list, opaque boxes before blended ones. removeHidden() then walks the ops from last
 * to first and cuts away what lies under opaque pixels already met. run() replays the rest,
 * recursing into groups. Groups must be closed before either step; removeHidden() may be left out,
 * as the recorded boxes are complete without it.
 */
#include "platform/graphics/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/WholePixels.h"

namespace platform {

namespace {

// The casts cut off fractions, so the rectangle should already be in whole pixels.
cairo_rectangle_int_t toCairo(const Rect& r) {
    return {int(r.x), int(r.y), int(r.width), int(r.height)};
}

bool containsRect(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

void setColour(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                          (argb & 0xff) / 255.0, (argb >> 24) / 255.0);
}

}  // namespace

DrawList::DrawList(int width, int height) {
    // The base level is the whole target with no exact shape. popClip() never removes it, so
    // clips_.back() stays valid.
    clips_.push_back({{0, 0, double(width), double(height)}, -1});
}

DrawList::~DrawList() {
    for (const Op& op : ops_) {
        // An op with a pattern holds its own reference, given back here.
        if (op.pattern) cairo_pattern_destroy(op.pattern);
    }
}

void DrawList::pushClip(const Rect& pixels) {
    // An upright clip shrinks the box but keeps the enclosing exact shape in force.
    clips_.push_back({clipBox().intersection(pixels), clips_.back().shape});
}

void DrawList::pushClip(const Point (&corners)[4]) {
    double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Shapes form a chain through their parent index, so an op needs to store just the innermost
    // one. They stay in the list after popClip() because recorded ops still refer to them.
    shapes_.push_back({{corners[0], corners[1], corners[2], corners[3]}, clips_.back().shape});
    // The box is a coarse outer limit: a diamond with corners (5, 0), (10, 5), (5, 10) and (0, 5)
    // gets a 10 by 10 box, though the shape fills half of it.
    clips_.push_back({clipBox().intersection(outwardPixels({x0, y0, x1 - x0, y1 - y0})),
                      int(shapes_.size()) - 1});
}

void DrawList::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

// The clip is stored by value, so later pushes and pops don't affect the op. The returned
// reference holds only until the next op is added, since ops_ may move.
DrawList::Op& DrawList::add(Kind kind, const Rect& bounds) {
    Op& op = ops_.emplace_back();
    op.kind = kind;
    op.depth = int(openGroups_.size());
    op.clip = clipBox();
    op.clipShape = clips_.back().shape;
    op.bounds = bounds.intersection(op.clip);
    return op;
}

// Boxes are relative to (x, y). Those cut to nothing by the clip are left out, so a range in
// boxes_ may be empty.
void DrawList::addBoxes(std::span<const PixelBox> boxes, int x, int y, const Rect& clip) {
    for (const PixelBox& b : boxes) {
        Rect r =
            Rect{double(x + b.x), double(y + b.y), double(b.width), double(b.height)}.intersection(
                clip);
        if (!r.isEmpty()) {
            boxes_.push_back({int(r.x), int(r.y), int(r.width), int(r.height)});
        }
    }
}

void DrawList::fill(std::uint32_t argb) {
    Op& op = add(Kind::Fill, clipBox());
    op.colour = argb;
    op.boxesBegin = boxes_.size();
    const PixelBox area{int(op.bounds.x), int(op.bounds.y), int(op.bounds.width),
                        int(op.bounds.height)};
    addBoxes({&area, 1}, 0, 0, op.bounds);
    // Only a fully opaque colour counts as hiding what lies below; otherwise the opaque range is
    // left empty.
    op.opaqueEnd = (argb >> 24) == 0xff ? boxes_.size() : op.boxesBegin;
    op.boxesEnd = boxes_.size();
}

void DrawList::blit(const Picture& picture, int x, int y, double alpha) {
    Rect area{double(x), double(y), double(picture.width), double(picture.height)};
    // A picture entirely outside the clip records no op and takes no reference.
    if (!area.intersects(clipBox())) return;
    Op& op = add(Kind::Blit, area);
    op.alpha = alpha;
    op.x = x;
    op.y = y;
    op.pattern = cairo_pattern_reference(picture.pattern);
    const PixelBox whole{0, 0, picture.width, picture.height};
    std::span<const PixelBox> all{&whole, 1}, none;
    std::span<const PixelBox> opaque = picture.coverage ? picture.coverage->opaque
                                       : picture.opaque ? all
                                                        : none;
    std::span<const PixelBox> translucent = picture.coverage ? picture.coverage->translucent
                                            : picture.opaque ? none
                                                             : all;
    // From boxesBegin to opaqueEnd lie boxes that can hide and be copied; from there to boxesEnd
    // lie those that blend. The two calls must follow each other directly to keep the ranges
    // joined.
    op.boxesBegin = boxes_.size();
    addBoxes(opaque, x, y, op.clip);
    // Faded, even opaque pixels blend.
    op.opaqueEnd = alpha < 1 ? op.boxesBegin : boxes_.size();
    addBoxes(translucent, x, y, op.clip);
    op.boxesEnd = boxes_.size();
}

void DrawList::transformed(const Picture& picture, const Matrix& toFrame, double alpha,
                           cairo_filter_t filter) {
    // Filtering reaches half a pixel beyond the picture.
    Rect area = toFrame.applyToRect({-0.5, -0.5, picture.width + 1.0, picture.height + 1.0});
    Op& op = add(Kind::Transformed, outwardPixels(area));
    // When the whole area fits inside the clip box, replay can skip setting a clip.
    op.clipped = !containsRect(op.clip, outwardPixels(area));
    op.alpha = alpha;
    op.matrix = toFrame;
    op.filter = filter;
    op.pattern = cairo_pattern_reference(picture.pattern);
}

void DrawList::vector(const Art& art, const Matrix& toFrame, double alpha) {
    Rect b = art.bounds();
    // Strokes and antialiasing may reach a pixel beyond the bounds.
    Rect area = toFrame.applyToRect({b.x - 1, b.y - 1, b.width + 2, b.height + 2});
    Op& op = add(Kind::Vector, outwardPixels(area));
    op.clipped = !containsRect(op.clip, outwardPixels(area));
    op.alpha = alpha;
    op.matrix = toFrame;
    // Just the address is kept, so the art must outlive execute().
    op.art = &art;
}

void DrawList::beginGroup(const Rect& area) {
    // The group op is added before the group opens, so it carries the outer depth and clip. Its
    // index is remembered rather than its address, because ops_ may move as children are added.
    add(Kind::Group, area);
    openGroups_.push_back(ops_.size() - 1);
    pushClip(area);
}

void DrawList::endGroup(double alpha) {
    if (openGroups_.empty()) return;
    // Undoes the clip pushed by beginGroup(); clips pushed inside the group must already be
    // popped.
    popClip();
    Op& group = ops_[openGroups_.back()];
    openGroups_.pop_back();
    group.alpha = alpha;
    // A group at index 3 with two children at 4 and 5 gets groupEnd 6, the next op to run after
    // it.
    group.groupEnd = ops_.size();
}

std::size_t DrawList::keepVisible(std::size_t begin, std::size_t end,
                                  const cairo_region_t* covered) {
    std::size_t kept = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // The box is copied because boxes_ grows inside this loop, which would leave a reference
        // dangling.
        PixelBox b = boxes_[i];
        cairo_rectangle_int_t r{b.x, b.y, b.width, b.height};
        if (cairo_region_contains_rectangle(covered, &r) == CAIRO_REGION_OVERLAP_OUT) {
            boxes_.push_back(b);
            ++kept;
            continue;
        }
        cairo_region_t* part = cairo_region_create_rectangle(&r);
        // What is left may be several rectangles. A 10 by 10 box at (0, 0) with its top 4 rows
        // covered leaves one box at (0, 4), 10 by 6.
        cairo_region_subtract(part, covered);
        for (int k = 0, n = cairo_region_num_rectangles(part); k < n; ++k) {
            cairo_region_get_rectangle(part, k, &r);
            boxes_.push_back({r.x, r.y, r.width, r.height});
            ++kept;
        }
        cairo_region_destroy(part);
    }
    return kept;
}

void DrawList::removeHidden() {
    cairo_region_t* covered = cairo_region_create();
    // Going backwards means covered holds just what is drawn later, and so on top, when an op is
    // tested.
    for (std::size_t i = ops_.size(); i-- > 0;) {
        Op& op = ops_[i];
        if (op.depth > 0) continue;  // inside a group: composed elsewhere first
        if (op.kind == Kind::Blit || op.kind == Kind::Fill) {
            // The visible parts are appended to the box list and the op points at them.
            std::size_t begin = boxes_.size();
            // Opaque pieces are appended first, then translucent ones, so the new ranges join up
            // from begin. The old boxes stay in the list unused.
            std::size_t opaque = keepVisible(op.boxesBegin, op.opaqueEnd, covered);
            std::size_t translucent = keepVisible(op.opaqueEnd, op.boxesEnd, covered);
            op.boxesBegin = begin;
            op.opaqueEnd = begin + opaque;
            op.boxesEnd = op.opaqueEnd + translucent;
            op.dropped = opaque + translucent == 0;
            // Only what is surely covered hides what lies below: no exact clip shape.
            if (op.clipShape < 0) {
                // The op's boxes join the covered area after its own test, so it cannot hide
                // itself. Translucent boxes are left out because what lies below shows through.
                for (std::size_t k = op.boxesBegin; k < op.opaqueEnd; ++k) {
                    const PixelBox& b = boxes_[k];
                    cairo_rectangle_int_t r{b.x, b.y, b.width, b.height};
                    cairo_region_union_rectangle(covered, &r);
                }
            }
        } else {
            // These ops are kept whole unless fully covered. Dropping a group drops its children
            // too, as run() then skips past them.
            cairo_rectangle_int_t r = toCairo(op.bounds);
            op.dropped = op.bounds.isEmpty() ||
                         cairo_region_contains_rectangle(covered, &r) == CAIRO_REGION_OVERLAP_IN;
        }
    }
    cairo_region_destroy(covered);
}

void DrawList::execute(cairo_t* cr) const {
    run(cr, 0, ops_.size());
}

void DrawList::run(cairo_t* cr, std::size_t begin, std::size_t end) const {
    for (std::size_t i = begin; i < end;) {
        const Op& op = ops_[i];
        // A group steps over its children, since they are drawn by the recursive call or not at
        // all.
        std::size_t next = op.kind == Kind::Group ? op.groupEnd : i + 1;
        if (!op.dropped) {
            bool shaped = op.clipShape >= 0;
            if (shaped) {
                cairo_save(cr);
                // Clips in cairo can only narrow, so the save and restore around the op are what
                // lift the shapes again.
                applyShapes(cr, op.clipShape);
            }
            if (op.kind == Kind::Group) {
                cairo_save(cr);
                // Clipping before the group is pushed limits the size of the temporary surface to
                // the group's bounds.
                cairo_rectangle(cr, op.bounds.x, op.bounds.y, op.bounds.width, op.bounds.height);
                cairo_clip(cr);
                cairo_push_group(cr);
                run(cr, i + 1, op.groupEnd);
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, op.alpha);
                cairo_restore(cr);
            } else {
                runOp(cr, op);
            }
            if (shaped) cairo_restore(cr);
        }
        i = next;
    }
}

void DrawList::addBoxPaths(cairo_t* cr, std::size_t begin, std::size_t end) const {
    for (std::size_t k = begin; k < end; ++k) {
        const PixelBox& b = boxes_[k];
        cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    }
}

void DrawList::runOp(cairo_t* cr, const Op& op) const {
    switch (op.kind) {
        case Kind::Fill:
            setColour(cr, op.colour);
            // The colour replaces the target, alpha included. The operator must go back to OVER,
            // which the later ops count on.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            addBoxPaths(cr, op.boxesBegin, op.boxesEnd);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case Kind::Blit: {
            cairo_matrix_t m;
            // A pattern matrix maps target to picture, hence the minus signs: for a blit at (100,
            // 40), target pixel (100, 40) reads picture pixel (0, 0).
            cairo_matrix_init_translate(&m, -op.x, -op.y);
            // Ops can share one pattern, so its matrix and filter are set again right before use.
            cairo_pattern_set_matrix(op.pattern, &m);
            cairo_pattern_set_filter(op.pattern, CAIRO_FILTER_FAST);
            cairo_set_source(cr, op.pattern);
            if (op.alpha < 1) {
                // A fill takes no alpha, so the boxes become a clip for a faded paint, which the
                // restore then lifts.
                cairo_save(cr);
                addBoxPaths(cr, op.boxesBegin, op.boxesEnd);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, op.alpha);
                cairo_restore(cr);
                break;
            }
            // Opaque areas replace what is below: a copy instead of a blend.
            if (op.opaqueEnd > op.boxesBegin) {
                addBoxPaths(cr, op.boxesBegin, op.opaqueEnd);
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                cairo_fill(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            }
            if (op.boxesEnd > op.opaqueEnd) {
                addBoxPaths(cr, op.opaqueEnd, op.boxesEnd);
                cairo_fill(cr);
            }
            break;
        }
        case Kind::Transformed:
        case Kind::Vector: {
            cairo_save(cr);
            if (op.clipped) {
                cairo_rectangle(cr, op.clip.x, op.clip.y, op.clip.width, op.clip.height);
                cairo_clip(cr);
            }
            cairo_matrix_t m{op.matrix.a, op.matrix.b,  op.matrix.c,
                             op.matrix.d, op.matrix.tx, op.matrix.ty};
            if (op.kind == Kind::Transformed) {
                // The pattern needs the way back from target to picture. A matrix that flattens
                // the picture, such as a scale of 0, has no inverse and draws nothing.
                if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) {
                    cairo_pattern_set_matrix(op.pattern, &m);
                    cairo_pattern_set_filter(op.pattern, op.filter);
                    cairo_set_source(cr, op.pattern);
                    // The paint covers only the picture: cairo bounds it by the source.
                    cairo_paint_with_alpha(cr, op.alpha);
                }
            } else {
                cairo_transform(cr, &m);
                // draw() is given no alpha, so the art is composed at full strength on a temporary
                // surface and faded as one.
                if (op.alpha < 1) cairo_push_group(cr);
                op.art->draw(cr);
                if (op.alpha < 1) {
                    cairo_pop_group_to_source(cr);
                    cairo_paint_with_alpha(cr, op.alpha);
                }
            }
            cairo_restore(cr);
            break;
        }
        case Kind::Group:
            break;  // run() composes groups
    }
}

// Corners are in target pixels, so this must run before an op sets its own transform.
void DrawList::applyShapes(cairo_t* cr, int shape) const {
    // Each shape narrows the clip; their order does not matter.
    for (int s = shape; s >= 0; s = shapes_[s].parent) {
        const ClipShape& c = shapes_[s];
        cairo_move_to(cr, c.corners[0].x, c.corners[0].y);
        for (int k = 1; k < 4; ++k) cairo_line_to(cr, c.corners[k].x, c.corners[k].y);
        cairo_close_path(cr);
        cairo_clip(cr);
    }
}

}  // namespace platform
