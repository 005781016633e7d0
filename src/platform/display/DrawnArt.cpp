/*
 * Builds vector art as an ordered list of primitives and renders it through cairo. The rect,
 * roundedRect and ellipse calls only append; draw then traces each primitive, fills it and strokes
 * it, so later ones paint over earlier ones. bounds measures the same list, outlines included.
 */
#include "platform/display/DrawnArt.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

void setColor(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                          (argb & 0xff) / 255.0, ((argb >> 24) & 0xff) / 255.0);
}

void tracePath(cairo_t* cr, const DrawnArt::Primitive& p) {
    const Rect& a = p.area;
    switch (p.kind) {
        case DrawnArt::Kind::Rect:
            cairo_rectangle(cr, a.x, a.y, a.width, a.height);
            break;
        case DrawnArt::Kind::RoundedRect: {
            // The radius is cut to half the shorter side so that neighbouring corners can't
            // overlap: a 20 by 10 area with radius 8 gets 5.
            double r = std::min({p.radius, a.width / 2, a.height / 2});
            cairo_new_sub_path(cr);
            cairo_arc(cr, a.right() - r, a.y + r, r, -std::numbers::pi / 2, 0);
            cairo_arc(cr, a.right() - r, a.bottom() - r, r, 0, std::numbers::pi / 2);
            cairo_arc(cr, a.x + r, a.bottom() - r, r, std::numbers::pi / 2, std::numbers::pi);
            cairo_arc(cr, a.x + r, a.y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
            cairo_close_path(cr);
            break;
        }
        case DrawnArt::Kind::Ellipse:
            // A unit circle is traced under a scaled matrix. The path survives the restore, and
            // stroking after it keeps the line width even instead of stretched.
            cairo_save(cr);
            cairo_translate(cr, a.x + a.width / 2, a.y + a.height / 2);
            cairo_scale(cr, a.width / 2, a.height / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_restore(cr);
            break;
    }
}

}  // namespace

DrawnArt& DrawnArt::rect(const Rect& area, std::uint32_t fill, std::uint32_t line,
                         double lineWidth) {
    primitives_.push_back({Kind::Rect, area, fill, line, lineWidth, 0});
    return *this;
}

DrawnArt& DrawnArt::roundedRect(const Rect& area, double radius, std::uint32_t fill,
                                std::uint32_t line, double lineWidth) {
    primitives_.push_back({Kind::RoundedRect, area, fill, line, lineWidth, radius});
    return *this;
}

DrawnArt& DrawnArt::ellipse(const Rect& area, std::uint32_t fill, std::uint32_t line,
                            double lineWidth) {
    primitives_.push_back({Kind::Ellipse, area, fill, line, lineWidth, 0});
    return *this;
}

Rect DrawnArt::bounds() const {
    Rect r;
    bool first = true;
    for (const auto& p : primitives_) {
        // A stroke is centred on its path, so half its width falls outside: a 10 by 10 area with a
        // line of 2 measures 12 by 12.
        double half = p.line ? p.lineWidth / 2 : 0;
        Rect grown{p.area.x - half, p.area.y - half, p.area.width + 2 * half,
                   p.area.height + 2 * half};
        // An invisible outline still measures, as a spacer does.
        r = first ? grown : r.united(grown);
        first = false;
    }
    return r;
}

void DrawnArt::draw(cairo_t* cr) const {
    for (const auto& p : primitives_) {
        tracePath(cr, p);
        if (p.fill) {
            setColor(cr, p.fill);
            // The stroke below needs the same path again, and a plain fill would consume it.
            p.line ? cairo_fill_preserve(cr) : cairo_fill(cr);
        }
        if (p.line) {
            setColor(cr, p.line);
            cairo_set_line_width(cr, p.lineWidth);
            cairo_stroke(cr);
        }
        // Drops the path when neither colour was set; otherwise it would join the next
        // primitive's.
        cairo_new_path(cr);
    }
}

bool DrawnArt::isOpaque() const {
    // Only a lone solid rectangle counts, since rounded corners and ellipses leave parts of their
    // area uncovered.
    return primitives_.size() == 1 && primitives_[0].kind == Kind::Rect &&
           (primitives_[0].fill >> 24) == 0xff && !primitives_[0].line;
}

}  // namespace platform
