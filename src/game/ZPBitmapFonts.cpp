/*
 * Loads the game's bitmap fonts from resources and draws texts with them. The constructor fills
 * one slot for each font type and prepares a twin for those that have a double-size version, which
 * is read only when first needed. Texts are drawn at normal size straight away, and a callback on
 * the bitmap draws the finer copy from the twin. Font types outside the table fall back to the
 * white Arial 32.
 */
#include "game/ZPBitmapFonts.h"

#include <algorithm>
#include <cstdio>

#include "game/GameSession.h"
#include "platform/app/Log.h"

namespace {

// The key is what getFontTypeIndex matches; the name completes the resource names, as in
// "ZPBitmapFonts_fontData_Bada34_white".
struct FontType {
    const char* key;
    const char* name;
};

// Indexed by font type.
constexpr std::array<FontType, ZPBitmapFonts::FONT_COUNT> kFontTypes{{
    {"ZP_FONT_ARIAL_32_0xFFFFFF", "Arial32_white"},
    {"ZP_FONT_BADA_34_0xFFFFFF", "Bada34_white"},
    {"ZP_FONT_BADA_34_0x203A92", "Bada34_blue"},
    {"ZP_FONT_BADA_42_0xFFFFFF", "Bada42_white"},
    {"ZP_FONT_BADA_42_0x203A92", "Bada42_blue"},
    {"ZP_FONT_BADA_46_0xFFFFFF", "Bada46_white"},
    {"ZP_FONT_BADA_46_0x203A92", "Bada46_blue"},
    {"ZP_FONT_BADA_64_0xFFFFFF", "Bada64_white"},
    {"ZP_FONT_BADA_64_0x203A92", "Bada64_blue"},
    {"ZP_FONT_BADA_68_0xFFFFFF", "Bada68_white"},
    {"ZP_FONT_BADA_68_0x203A92", "Bada68_blue"},
    {"ZP_FONT_BADA_92_0xFFFFFF", "Bada92_white"},
    {"ZP_FONT_BADA_92_0x203A92", "Bada92_blue"},
}};

bool inTable(int fontType) {
    return fontType >= 0 && fontType < ZPBitmapFonts::FONT_COUNT;
}

}  // namespace

ZPBitmapFonts& ZPBitmapFonts::getInstance(const BytesLookup& readBytes,
                                          const BitmapLookup& readBitmap) {
    // The slot belongs to the session, so a new session loads its fonts anew. Both lookups are
    // ignored once the slot is filled.
    auto& fonts = GameSession::current().fonts;
    if (!fonts) fonts = std::make_unique<ZPBitmapFonts>(readBytes, readBitmap);
    return *fonts;
}

namespace {

// Reads a font from its resources; false when either is missing.
bool loadFont(BMFont& font, const std::string& name, const ZPBitmapFonts::BytesLookup& readBytes,
              const ZPBitmapFonts::BitmapLookup& readBitmap, std::string& missing) {
    std::string dataName = "ZPBitmapFonts_fontData_" + name;
    std::string sheetName = "ZPBitmapFonts_fontSheet_" + name;
    // An empty lookup counts as a missing resource, since calling an empty std::function would
    // throw.
    std::optional<std::string> descriptor = readBytes ? readBytes(dataName) : std::nullopt;
    std::shared_ptr<platform::BitmapData> sheet = readBitmap ? readBitmap(sheetName) : nullptr;
    if (!descriptor || !sheet) {
        // When both resources are absent, the descriptor is the one reported.
        missing = descriptor ? sheetName : dataName;
        return false;
    }
    font.parseFont(*descriptor);
    font.addSheet(0, *sheet);
    return true;
}

}  // namespace

// A font's twin baked at twice the size, read from the resources the first time it is needed;
// shared by the registry and the texts drawn in it.
class ZPBitmapFonts::Twin {
public:
    Twin(std::string name, BytesLookup readBytes, BitmapLookup readBitmap)
        : name_(std::move(name)),
          readBytes_(std::move(readBytes)),
          readBitmap_(std::move(readBitmap)) {}

    // nullptr when its resources could not be had.
    const BMFont* font() {
        // The lookup doubles as the "not tried yet" mark. Clearing it after the first attempt
        // means a failure is logged once and not retried, and releases whatever the lookups hold.
        if (readBytes_) {
            std::string missing;
            loaded_ = loadFont(font_, name_, readBytes_, readBitmap_, missing);
            if (!loaded_) platform::log("ZPBitmapFonts:: missing font resource " + missing);
            readBytes_ = nullptr;
            readBitmap_ = nullptr;
        }
        return loaded_ ? &font_ : nullptr;
    }

private:
    std::string name_;
    BytesLookup readBytes_;
    BitmapLookup readBitmap_;
    BMFont font_;
    bool loaded_ = false;
};

ZPBitmapFonts::ZPBitmapFonts(const BytesLookup& readBytes, const BitmapLookup& readBitmap) {
    for (int type = 0; type < FONT_COUNT; ++type) {
        std::string name = kFontTypes[type].name;
        std::string missing;
        if (!loadFont(fonts_[type], name, readBytes, readBitmap, missing)) {
            platform::log("ZPBitmapFonts:: missing font resource " + missing);
            continue;
        }
        loaded_[type] = true;
        // Without its twin the font is scaled up where the frame is larger.
        std::string twin = name + "_2x";
        // Calling readBytes unchecked is fine here, because loadFont has just succeeded with it.
        // Only the descriptor is probed; a missing twin sheet shows up at the first Twin::font()
        // call.
        if (readBytes("ZPBitmapFonts_fontData_" + twin)) {
            twins_[type] = std::make_shared<Twin>(twin, readBytes, readBitmap);
        }
    }
}

// Builds the table key from its parts and searches for it: size 42, color 0x203A92 and no family
// give "ZP_FONT_BADA_42_0x203A92", which is index 4. A combination not in the table, such as size
// 50, gives the white Bada 34.
int ZPBitmapFonts::getFontTypeIndex(int size, std::uint32_t color,
                                    const std::optional<std::string>& family) {
    std::string upperFamily = family.value_or("BADA");
    std::transform(upperFamily.begin(), upperFamily.end(), upperFamily.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    char hex[16];
    // The digits are upper case and unpadded, so a table key has to be spelled the same way:
    // 0x00FF00 would appear as "FF00".
    std::snprintf(hex, sizeof hex, "%X", color);
    std::string key = "ZP_FONT_" + upperFamily + "_" + std::to_string(size) + "_0x" + hex;
    for (int type = 0; type < FONT_COUNT; ++type) {
        if (key == kFontTypes[type].key) return type;
    }
    return ZP_FONT_BADA_34_0xFFFFFF;
}

const BMFont& ZPBitmapFonts::font(int fontType) const {
    // Gives a font even when its resources were missing, in which case it was never parsed;
    // isLoaded tells the two apart and answers false for a type outside the table.
    return fonts_[inTable(fontType) ? fontType : ZP_FONT_ARIAL_32_0xFFFFFF];
}

bool ZPBitmapFonts::isLoaded(int fontType) const {
    return inTable(fontType) && loaded_[fontType];
}

// The first call for a type may read resources. The result is nullptr when there is no twin or its
// loading failed.
const BMFont* ZPBitmapFonts::doubleFont(int fontType) const {
    int type = inTable(fontType) ? fontType : ZP_FONT_ARIAL_32_0xFFFFFF;
    return twins_[type] ? twins_[type]->font() : nullptr;
}

std::shared_ptr<platform::Bitmap> ZPBitmapFonts::bmpTextWithFont(
    int fontType, const std::optional<std::string>& text, int offX, int offY, int extraWidth,
    int extraHeight) const {
    if (!text) return nullptr;
    const BMFont& bmFont = font(fontType);
    // The offsets move the text but do not enlarge the bitmap, so the caller makes room through
    // the extra sizes: an estimated width of 100 with extraWidth 8 gives 108 pixels.
    auto pixels = std::make_shared<platform::BitmapData>(
        bmFont.getEstimatedTextWidth(*text) + extraWidth,
        bmFont.getEstimatedTextHeight(*text) + extraHeight, true, 0);
    bmFont.drawString(*pixels, offX, offY, *text);
    auto bitmap = std::make_shared<platform::Bitmap>(pixels);
    // Repeats the fallback of font(), so that the twin belongs to the font just drawn.
    const int type = inTable(fontType) ? fontType : ZP_FONT_ARIAL_32_0xFFFFFF;
    if (twins_[type]) {
        // Everything is captured by value, and the twin through its shared_ptr, so the callback
        // still works after this registry is gone. Size and offsets are doubled together to keep
        // the layout: a 108-pixel width becomes 216, and an offset of 4 becomes 8.
        bitmap->addDensity(2,
                           [twin = twins_[type], text = *text, offX, offY, width = pixels->width(),
                            height = pixels->height()]() -> std::shared_ptr<platform::BitmapData> {
                               const BMFont* font = twin->font();
                               if (!font) return nullptr;
                               auto finer = std::make_shared<platform::BitmapData>(
                                   width * 2, height * 2, true, 0);
                               font->drawString(*finer, offX * 2, offY * 2, text);
                               return finer;
                           });
    }
    return bitmap;
}

std::shared_ptr<platform::Clip> ZPBitmapFonts::zpTextWithFont(
    int fontType, const std::optional<std::string>& text, int offX, int offY, int extraWidth,
    int extraHeight) const {
    auto bitmap = bmpTextWithFont(fontType, text, offX, offY, extraWidth, extraHeight);
    if (!bitmap) return nullptr;
    auto clip = std::make_shared<platform::Clip>();
    clip->addChild(std::move(bitmap));
    return clip;
}
