/*
 * Works out where an SVG's user-space origin lies in its rendered pixels, by scanning the text of
 * the root start tag without an XML parser. The tag's viewBox gives the offset, and width and
 * height give the scale; missing or unusable values fall back to a default point or a scale of 1.
 * The helpers pass views into the caller's text, which must stay alive meanwhile.
 */
#include "platform/content/SvgRegistration.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/codec/NumberText.h"

namespace platform {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of the root element's start tag, attributes included.
std::string_view rootStartTag(std::string_view svg) {
    for (std::size_t at = svg.find("<svg"); at != std::string_view::npos;
         at = svg.find("<svg", at + 4)) {
        std::size_t after = at + 4;
        // Skips longer names that merely begin with "<svg".
        if (after < svg.size() && svg[after] != '>' && !isSpace(svg[after])) continue;
        char quote = 0;
        for (std::size_t i = after; i < svg.size(); ++i) {
            char c = svg[i];
            // Inside a quoted value a '>' doesn't end the tag, nor does the other kind of quote
            // end the value.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return svg.substr(at, i - at);
            }
        }
        return {};
    }
    return {};
}

std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        // The name must follow white space, so looking for "width" does not stop at
        // "stroke-width".
        if (at == 0 || !isSpace(tag[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

std::vector<double> numbers(std::string_view text) {
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (isSpace(*p) || *p == ',') {
            ++p;
            continue;
        }
        double v = 0;
        auto [next, ec] = readNumber(p, end, v);
        // One bad number voids the whole list, which the caller then sees as not having four
        // values.
        if (ec != std::errc()) return {};
        out.push_back(v);
        p = next;
    }
    return out;
}

// A length in pixels when it is one (unitless or "px"); percentages and other units leave the
// size to the viewBox, as librsvg does for relative sizes.
std::optional<double> pixelLength(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view t = *text;
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    if (t.ends_with("px")) t.remove_suffix(2);
    double v = 0;
    auto [next, ec] = readNumber(t.data(), t.data() + t.size(), v);
    // The number must use up the text: "200px" gives 200, while "50%" leaves "%" over and gives
    // nothing. Zero and negative sizes are refused too.
    if (ec != std::errc() || next != t.data() + t.size() || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

Point svgRegistrationOrigin(std::string_view svg) {
    std::string_view tag = rootStartTag(svg);
    auto viewBox = attribute(tag, "viewBox");
    if (!viewBox) return {};
    auto box = numbers(*viewBox);
    // Zero or negative extents would break the divisions below.
    if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) return {};
    double scaleX = pixelLength(attribute(tag, "width")).value_or(box[2]) / box[2];
    double scaleY = pixelLength(attribute(tag, "height")).value_or(box[3]) / box[3];
    // With viewBox "-10 -20 100 50", width "200px" and no height, the scales are 2 and 1, so the
    // origin lands at (20, 20).
    return {-box[0] * scaleX, -box[1] * scaleY};
}

}  // namespace platform
