#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/graphics/BitmapData.h"
#include "utility/BMFont.h"

// The game's thirteen bitmap fonts, each named by a font type and by a key built from family,
// size and colour; turns strings into bitmaps.
class ZPBitmapFonts {
public:
    static constexpr int ZP_FONT_ARIAL_32_0xFFFFFF = 0;
    static constexpr int ZP_FONT_BADA_34_0xFFFFFF = 1;
    static constexpr int ZP_FONT_BADA_34_0x203A92 = 2;
    static constexpr int ZP_FONT_BADA_42_0xFFFFFF = 3;
    static constexpr int ZP_FONT_BADA_42_0x203A92 = 4;
    static constexpr int ZP_FONT_BADA_46_0xFFFFFF = 5;
    static constexpr int ZP_FONT_BADA_46_0x203A92 = 6;
    static constexpr int ZP_FONT_BADA_64_0xFFFFFF = 7;
    static constexpr int ZP_FONT_BADA_64_0x203A92 = 8;
    static constexpr int ZP_FONT_BADA_68_0xFFFFFF = 9;
    static constexpr int ZP_FONT_BADA_68_0x203A92 = 10;
    static constexpr int ZP_FONT_BADA_92_0xFFFFFF = 11;
    static constexpr int ZP_FONT_BADA_92_0x203A92 = 12;
    static constexpr int FONT_COUNT = 13;

    // Resources by name: the descriptor's bytes, and the sheet image; nothing when missing.
    using BytesLookup = std::function<std::optional<std::string>(const std::string& name)>;
    using BitmapLookup =
        std::function<std::shared_ptr<platform::BitmapData>(const std::string& name)>;

    // The registry of the game. The first call loads the fonts from the given resources; later
    // calls ignore their arguments.
    static ZPBitmapFonts& getInstance(const BytesLookup& readBytes = {},
                                      const BitmapLookup& readBitmap = {});

    // Loads every font from the resources "ZPBitmapFonts_fontData_<name>" and
    // "ZPBitmapFonts_fontSheet_<name>"; a font whose resources are missing stays empty. Its
    // twin baked at twice the size, "<name>_2x", is loaded where the resources have it, the
    // first time a text is drawn larger than 1x (so the lookups must stay valid until then).
    ZPBitmapFonts(const BytesLookup& readBytes, const BitmapLookup& readBitmap);

    // The type whose key is "ZP_FONT_" + FAMILY + "_" + size + "_0x" + COLOUR (upper-case
    // hexadecimal); family none means Bada; a key of no font gives ZP_FONT_BADA_34_0xFFFFFF.
    static int getFontTypeIndex(int size = 34, std::uint32_t color = 0xFFFFFF,
                                const std::optional<std::string>& family = std::nullopt);

    // The text in one line on a transparent bitmap sized by the font's estimates plus the
    // extras, the pen starting at (offX, offY); none for a text of none. Types outside the table
    // draw in ZP_FONT_ARIAL_32_0xFFFFFF. Where the font has a twin, the bitmap also holds the
    // text drawn at twice the size, made when a frame first shows it larger.
    std::shared_ptr<platform::Bitmap> bmpTextWithFont(int fontType,
                                                      const std::optional<std::string>& text,
                                                      int offX = 0, int offY = 0,
                                                      int extraWidth = 0,
                                                      int extraHeight = 0) const;
    // The same bitmap inside a new clip at (0, 0).
    std::shared_ptr<platform::Clip> zpTextWithFont(int fontType,
                                                   const std::optional<std::string>& text,
                                                   int offX = 0, int offY = 0, int extraWidth = 0,
                                                   int extraHeight = 0) const;

    // The font of a type in the table; types outside it give ZP_FONT_ARIAL_32_0xFFFFFF's.
    const BMFont& font(int fontType) const;
    // False when the font's descriptor or sheet could not be had.
    bool isLoaded(int fontType) const;
    // The font's twin at twice the size; nullptr when it could not be had.
    const BMFont* doubleFont(int fontType) const;

private:
    std::array<BMFont, FONT_COUNT> fonts_;
    std::array<bool, FONT_COUNT> loaded_{};
    class Twin;
    std::array<std::shared_ptr<Twin>, FONT_COUNT> twins_;
};
