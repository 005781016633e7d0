#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/graphics/BitmapData.h"
#include "utility/BMGlyph.h"
#include "utility/BMInfo.h"

// A bitmap font read from the text form of a BMFont descriptor plus its glyph sheets. It draws
// one line of text (no kerning, no line breaks) into a bitmap. Sheets are prepared upside down
// and flipped when added.
class BMFont {
public:
    using Tokens = std::span<const std::string>;

    // A new bitmap of the same size and transparency, cleared to colour value 0, holding the
    // source mirrored top to bottom.
    static std::shared_ptr<platform::BitmapData> flipVert(const platform::BitmapData& bitmap);

    // Reads a descriptor; glyphs of several calls accumulate.
    void parseFont(const std::string& fontDesc);
    // Holds a flipped copy of the bitmap under the id; throws std::runtime_error
    // "Overwriting sheet!" when the id already has a sheet, which then stays.
    void addSheet(int id, const platform::BitmapData& bitmap);

    // The advances of the drawable characters plus 10.
    int getEstimatedTextWidth(const std::string& text) const;
    // The tallest drawable glyph plus 20; offsets are not counted.
    int getEstimatedTextHeight(const std::string& text) const;
    // Draws one line with the pen starting at (startX, startY); pixels outside the target drop.
    void drawString(platform::BitmapData& target, int startX, int startY,
                    const std::string& text) const;

    const std::optional<BMInfo>& fontInfo() const { return fontInfo_; }
    int supportedCharsCount() const { return supportedCharsCount_; }
    const std::map<int, BMGlyph>& glyphMap() const { return glyphMap_; }
    const std::map<int, std::shared_ptr<platform::BitmapData>>& sheets() const { return sheets_; }

protected:
    // Each takes the tokens of one line after its keyword.
    void parseInfo(Tokens tokens);
    void parseChar(Tokens tokens);
    void parseSupportedCharsCount(Tokens tokens);

private:
    // The glyph of a UTF-16 unit when it and its sheet are there.
    const BMGlyph* drawableGlyph(char16_t unit) const;

    std::optional<BMInfo> fontInfo_;
    int supportedCharsCount_ = 0;
    std::map<int, BMGlyph> glyphMap_;
    std::map<int, std::shared_ptr<platform::BitmapData>> sheets_;
};
