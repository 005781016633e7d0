/*
 * Turns the text of a font descriptor into font and glyph records, and writes a line of text by
 * copying glyph pictures from sheets into a bitmap. parseFont cuts the text into lines and tokens
 * and hands each line it knows to a parser; addSheet stores a flipped copy of a sheet under its
 * page id. Measuring and drawing both look characters up through drawableGlyph, so a character
 * without a glyph or sheet takes no room in either. Descriptor and sheets may come in either
 * order, but both must be in before text is measured or drawn.
 */
#include "utility/BMFont.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/codec/NumberText.h"
#include "platform/geom/Matrix.h"

namespace {

constexpr const char* kWhiteSpace = " \t\r\n\v\f";

// Empty parts are kept: "a  b" cut at spaces gives "a", "" and "b". Even an empty text gives one
// part, which parseFont relies on when it takes the first token.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Changes A to Z alone, whatever the locale, so the bytes of UTF-8 characters pass through
// untouched.
std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// Cut toward zero; a number outside the 32-bit range wraps around, NaN and infinities give 0.
int toInt32(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kRange = 4294967296.0;
    // Traced: 3000000000 is past half the range and becomes -1294967296; -1 is first raised to
    // 4294967295 and then brought back to -1. The result lies within the int range, so the cast
    // below is well defined.
    double wrapped = std::fmod(std::trunc(value), kRange);
    if (wrapped < 0) wrapped += kRange;
    if (wrapped >= kRange / 2) wrapped -= kRange;
    return static_cast<int>(wrapped);
}

// The whole value as a decimal number, white space around it ignored; anything else is 0.
int numberValue(const std::string& value) {
    // Lines are cut at line feeds alone, so the last token of a line may end in a carriage return;
    // trimming keeps it from spoiling the number.
    std::size_t first = value.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return 0;
    std::size_t last = value.find_last_not_of(kWhiteSpace);
    const char* begin = value.data() + first;
    const char* end = value.data() + last + 1;
    // The plus is stepped over only when something other than a minus follows, so "+-5" is not
    // read as -5.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    double number = 0;
    auto [stop, error] = platform::readNumber(begin, end, number);
    // The number must reach the end of the trimmed text: "12px" gives 0 here, while leadingInteger
    // gives 12.
    if (error != std::errc() || stop != end) return 0;
    return toInt32(number);
}

// The leading digits of a value (after white space and a sign); none give 0.
int leadingInteger(const std::string& value) {
    std::size_t i = value.find_first_not_of(kWhiteSpace);
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
    // A double takes more digits than an int could hold without undefined overflow; toInt32 then
    // wraps the sum, or gives 0 if it grew to infinity.
    double number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + (value[i] - '0');
    }
    return toInt32(negative ? -number : number);
}

// The key and value of a token with exactly one "=".
bool splitKeyValue(const std::string& token, std::string& key, std::string& value) {
    // A token such as "a=b=c" is refused and leaves key and value as they were. An empty key or
    // value is accepted.
    std::size_t at = token.find('=');
    if (at == std::string::npos || token.find('=', at + 1) != std::string::npos) return false;
    key = token.substr(0, at);
    value = token.substr(at + 1);
    return true;
}

// UTF-8 to UTF-16 units; a malformed sequence becomes U+FFFD.
std::u16string utf16Units(const std::string& text) {
    std::u16string units;
    // Reading past the end gives 0, which is not a continuation byte, so a sequence cut off by the
    // end of the text stops the loop below without a bounds check there.
    auto byteAt = [&text](std::size_t at) -> unsigned {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    };
    // Indexed by sequence length: the smallest code that needs so many bytes. The bytes E0 80 AF
    // decode to 0x2F, below 0x800, and are refused as an overlong form.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < text.size();) {
        unsigned lead = byteAt(i);
        // Length 0 marks bytes that cannot start a sequence: stray continuation bytes, C0 and C1,
        // which could only begin overlong forms, and F5 upwards, which would exceed U+10FFFF.
        int length = lead < 0x80                   ? 1
                     : lead >= 0xc2 && lead < 0xe0 ? 2
                     : lead >= 0xe0 && lead < 0xf0 ? 3
                     : lead >= 0xf0 && lead < 0xf5 ? 4
                                                   : 0;
        // The shifted mask keeps the payload bits of the lead byte. For C3 A9 it leaves 3, and the
        // loop makes 3 * 64 + 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7fu >> length);
        int read = 1;
        while (read < length && (byteAt(i + read) & 0xc0) == 0x80) {
            code = code << 6 | (byteAt(i + read) & 0x3f);
            ++read;
        }
        // Moves past the bytes accepted so far, at least one. A broken sequence thus gives one
        // replacement character, and decoding resumes at the byte that broke it.
        i += read;
        bool valid = length > 0 && read == length && code >= kSmallest[length] &&
                     code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        if (!valid) {
            units.push_back(u'\ufffd');
        } else if (code >= 0x10000) {
            // Codes above 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600, which splits into
            // D83D and DE00. The glyph lookup then treats each half as a character of its own.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xd800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + (code & 0x3ff)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

}  // namespace

std::shared_ptr<platform::BitmapData> BMFont::flipVert(const platform::BitmapData& bitmap) {
    auto flipped = std::make_shared<platform::BitmapData>(bitmap.width(), bitmap.height(),
                                                          bitmap.transparent(), 0);
    // Sends y to height - y: in a bitmap 10 high, the top edge 0 lands on 10 and the bottom edge
    // on 0. Without the shift by the height the mirrored picture would fall outside the bitmap.
    platform::Matrix mirror{1, 0, 0, -1, 0, double(bitmap.height())};
    flipped->draw(bitmap, mirror, nullptr, false);
    return flipped;
}

void BMFont::parseFont(const std::string& fontDesc) {
    for (const std::string& line : split(fontDesc, '\n')) {
        std::vector<std::string> tokens = split(line, ' ');
        std::string keyword = lowerAscii(tokens.front());
        // A view into this line's token vector, valid until the end of the loop pass, so the
        // parsers copy what they keep. Lines with other keywords are skipped.
        Tokens rest = Tokens(tokens).subspan(1);
        if (keyword == "info") {
            parseInfo(rest);
        } else if (keyword == "chars") {
            parseSupportedCharsCount(rest);
        } else if (keyword == "char") {
            parseChar(rest);
        }
    }
}

void BMFont::parseInfo(Tokens tokens) {
    // Starting from a fresh record means a field absent from this line gets its default, not the
    // value of an earlier info line. Keys must match in case, unlike the line's keyword.
    BMInfo info;
    std::string key, value;
    for (const std::string& token : tokens) {
        if (!splitKeyValue(token, key, value)) continue;
        if (key == "face")
            info.face = value;
        else if (key == "size")
            info.size = numberValue(value);
        else if (key == "bold")
            info.bold = numberValue(value);
        else if (key == "italic")
            info.italic = numberValue(value);
        else if (key == "charset")
            info.charset = value;
        else if (key == "unicode")
            info.unicode = numberValue(value);
        else if (key == "stretchH")
            info.stretchH = numberValue(value);
        else if (key == "smooth")
            info.smooth = numberValue(value);
        else if (key == "padding")
            info.padding = value;
        else if (key == "spacing")
            info.spacing = value;
        else if (key == "outline")
            info.outline = numberValue(value);
    }
    fontInfo_ = std::move(info);
}

void BMFont::parseChar(Tokens tokens) {
    BMGlyph glyph;
    std::string key, value;
    for (const std::string& token : tokens) {
        if (!splitKeyValue(token, key, value)) continue;
        // Null for an unknown key, whose token is then skipped.
        int* field = key == "id"         ? &glyph.id
                     : key == "x"        ? &glyph.x
                     : key == "y"        ? &glyph.y
                     : key == "width"    ? &glyph.width
                     : key == "height"   ? &glyph.height
                     : key == "xoffset"  ? &glyph.xoffset
                     : key == "yoffset"  ? &glyph.yoffset
                     : key == "xadvance" ? &glyph.xadvance
                     : key == "page"     ? &glyph.page
                     : key == "chnl"     ? &glyph.chnl
                                         : nullptr;
        if (field) *field = numberValue(value);
    }
    // A later line with the same id replaces the earlier glyph. A line without an id is stored
    // under 0.
    glyphMap_[glyph.id] = glyph;
}

void BMFont::parseSupportedCharsCount(Tokens tokens) {
    std::string key, value;
    for (const std::string& token : tokens) {
        if (splitKeyValue(token, key, value) && key == "count") {
            // The first count on the line is taken as written and is not compared with the glyphs
            // read.
            supportedCharsCount_ = leadingInteger(value);
            return;
        }
    }
}

void BMFont::addSheet(int id, const platform::BitmapData& bitmap) {
    // The id is the page number the char lines refer to. Checking before the flip leaves the map
    // unchanged when the sheet is refused.
    if (sheets_.contains(id)) throw std::runtime_error("Overwriting sheet!");
    sheets_[id] = flipVert(bitmap);
}

// The pointer leads into glyphMap_. Adding other glyphs does not move it, but parsing the same id
// again changes what it shows.
const BMGlyph* BMFont::drawableGlyph(char16_t unit) const {
    auto glyph = glyphMap_.find(unit);
    if (glyph == glyphMap_.end() || !sheets_.contains(glyph->second.page)) return nullptr;
    return &glyph->second;
}

int BMFont::getEstimatedTextWidth(const std::string& text) const {
    // Advances of 8 and 9 give 27; empty text gives 10.
    int width = 0;
    for (char16_t unit : utf16Units(text)) {
        if (const BMGlyph* glyph = drawableGlyph(unit)) width += glyph->xadvance;
    }
    return width + 10;
}

int BMFont::getEstimatedTextHeight(const std::string& text) const {
    // Heights of 12 and 18 give 38; empty text gives 20.
    int height = 0;
    for (char16_t unit : utf16Units(text)) {
        if (const BMGlyph* glyph = drawableGlyph(unit)) height = std::max(height, glyph->height);
    }
    return height + 20;
}

void BMFont::drawString(platform::BitmapData& target, int startX, int startY,
                        const std::string& text) const {
    int penX = startX;
    for (char16_t unit : utf16Units(text)) {
        const BMGlyph* glyph = drawableGlyph(unit);
        if (!glyph) continue;
        // at() finds the sheet because drawableGlyph has just checked for it.
        const platform::BitmapData& sheet = *sheets_.at(glyph->page);
        platform::Rect area{double(glyph->x), double(glyph->y), double(glyph->width),
                            double(glyph->height)};
        // The offsets shift the picture but not the pen: with the pen at 100, xoffset 2 and
        // xadvance 9, the picture starts at 102 and the pen moves to 109.
        target.copyPixels(sheet, area,
                          {double(penX + glyph->xoffset), double(startY + glyph->yoffset)}, true);
        penX += glyph->xadvance;
    }
}
