/*
 * Lays text out into an art object and draws it with cairo. A change of text, format or box goes
 * through relayout, which builds a new TextArt; measuring happens there, and drawing only replays
 * the stored lines. The constructor lays out once too, so art() has something to return even for
 * an untouched field.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace platform {

namespace {

// Lines of text laid out once; drawing replays them.
class TextArt : public Art {
public:
    TextArt(const std::string& text, const TextField::Format& format, double boxWidth,
            double boxHeight)
        : format_(format) {
        // Cairo measures text through a context, so a throwaway 1 by 1 surface supplies one.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(scratch);
        selectFont(cr);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        lineHeight_ = fe.height;
        ascent_ = fe.ascent;
        std::istringstream in(text);
        std::string line;
        double widest = 0;
        // A blank line in the middle is kept, but a final newline adds no line after it.
        while (std::getline(in, line)) {
            cairo_text_extents_t te;
            cairo_text_extents(cr, line.c_str(), &te);
            lines_.push_back({line, te.x_advance});
            widest = std::max(widest, te.x_advance);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
        // Empty text yields no lines but still gets the height of one.
        double textHeight = lineHeight_ * double(std::max<std::size_t>(lines_.size(), 1));
        // Width and height are chosen separately, so one may be fixed while the other is measured.
        // The 4 is a margin of 2 on each side: a widest line of 50 gives a width of 54.
        bounds_ = {0, 0, boxWidth > 0 ? boxWidth : widest + 4,
                   boxHeight > 0 ? boxHeight : textHeight + 4};
    }

    Rect bounds() const override { return bounds_; }

    void draw(cairo_t* cr) const override {
        cairo_save(cr);
        // Text that overruns a fixed box is cut off at its edges.
        cairo_rectangle(cr, bounds_.x, bounds_.y, bounds_.width, bounds_.height);
        cairo_clip(cr);
        selectFont(cr);
        std::uint32_t c = format_.color;
        cairo_set_source_rgba(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                              (c & 0xff) / 255.0, ((c >> 24) & 0xff) / 255.0);
        // cairo_show_text places text by its baseline, which lies one ascent below the top margin.
        double y = 2 + ascent_;
        for (const auto& l : lines_) {
            double x = 2;
            // In a width of 100, a line with an advance of 40 starts at 30 when centred and at 58
            // when right-aligned.
            if (format_.align == TextField::Align::Center) x = (bounds_.width - l.advance) / 2;
            if (format_.align == TextField::Align::Right) x = bounds_.width - 2 - l.advance;
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, l.text.c_str());
            y += lineHeight_;
        }
        cairo_restore(cr);
    }

private:
    struct Line {
        std::string text;
        double advance;
    };
    void selectFont(cairo_t* cr) const {
        cairo_select_font_face(cr, format_.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                               format_.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, format_.size);
    }
    TextField::Format format_;
    std::vector<Line> lines_;
    double lineHeight_ = 0, ascent_ = 0;
    Rect bounds_;
};

}  // namespace

TextField::TextField() {
    relayout();
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    relayout();
}

void TextField::setFormat(const Format& format) {
    if (format == format_) return;
    format_ = format;
    relayout();
}

void TextField::setBox(double boxWidth, double boxHeight) {
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
    relayout();
}

const Art* TextField::art() const {
    return art_.get();
}

void TextField::relayout() {
    // The previous TextArt is released here, so a raw pointer from art() must not be kept across a
    // change.
    art_ = std::make_shared<TextArt>(text_, format_, boxWidth_, boxHeight_);
}

}  // namespace platform
