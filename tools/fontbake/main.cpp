// Bakes one bitmap font for the game: a BMFont text descriptor and its glyph sheet, stored
// upside down. The same inputs always give the same bytes.
//
//   zp_fontbake --face FILE --size PX --color RRGGBB --name NAME --out DIR
//
// writes DIR/NAME.fnt and DIR/NAME.png.

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DescriptorWriter.h"
#include "GlyphMeasurer.h"
#include "GlyphStyle.h"
#include "SheetPainter.h"
#include "ShelfPacker.h"

namespace {

// The width choice and the packing both receive this same gap. They must agree, because the width
// reserves one gap on either side of the widest glyph.
constexpr int kGap = 2;

// Printable ASCII plus a few signs the menus use.
std::vector<unsigned long> characterSet() {
    std::vector<unsigned long> codes;
    for (unsigned long code = 32; code <= 126; ++code) codes.push_back(code);
    codes.push_back(0xA9);  // ©
    codes.push_back(0xD7);  // ×
    return codes;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "zp_fontbake: %s\n", message.c_str());
    return 1;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing here brings out a late write error, such as a full disk, before the result is read.
    // A file that failed to open also ends up false.
    return bool(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Arguments are taken in pairs, so a last flag without a value is dropped and then reported as
    // absent. A repeated flag keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* required : {"--face", "--size", "--color", "--name", "--out"}) {
        if (!args.contains(required)) {
            return fail(
                "usage: zp_fontbake --face FILE --size PX --color RRGGBB --name NAME "
                "--out DIR");
        }
    }
    int size = std::stoi(args["--size"]);
    // Base 16 turns FF8000 into 0xFF8000, with the red pair in the highest of the three bytes.
    auto fill = static_cast<std::uint32_t>(std::stoul(args["--color"], nullptr, 16));
    const std::string& name = args["--name"];
    std::filesystem::path out = args["--out"];

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) return fail("FreeType would not start");
    if (FT_New_Face(library, args["--face"].c_str(), 0, &face) != 0) {
        return fail("cannot read the face " + args["--face"]);
    }

    std::vector<unsigned long> codes, glyphIndices;
    for (unsigned long code : characterSet()) {
        // Index 0 is FreeType's mark for a character the face lacks. Such codes are left out of
        // both lists together, so entry n of codes still matches entry n of glyphIndices.
        if (FT_UInt index = FT_Get_Char_Index(face, code); index != 0) {
            codes.push_back(code);
            glyphIndices.push_back(index);
        }
    }

    cairo_font_face_t* cairoFace =
        cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    // Cairo may keep the face in its caches, so it is the one to let go of it.
    static const cairo_user_data_key_t kFaceKey{};
    cairo_font_face_set_user_data(cairoFace, &kFaceKey, face,
                                  [](void* held) { FT_Done_Face(static_cast<FT_Face>(held)); });
    cairo_matrix_t fontMatrix, identity;
    // The font matrix scales the em square to size pixels, and the identity matrix keeps one user
    // unit equal to one pixel.
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric hinting off, advances keep their fractions instead of being rounded to whole
    // pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_scaled_font_t* font =
        cairo_scaled_font_create(cairoFace, &fontMatrix, &identity, options);

    fontbake::GlyphStyle style = fontbake::GlyphStyle::forText(fill, size);
    std::vector<fontbake::BakedGlyph> glyphs =
        fontbake::measureGlyphs(font, codes, glyphIndices, style);
    // Measuring has to come first, since both calls read the glyph sizes. Packing then fills in
    // the positions, so painting and describing must wait until it is done.
    int sheetWidth = fontbake::sheetWidthFor(glyphs, kGap);
    int sheetHeight = fontbake::packOnShelves(glyphs, sheetWidth, kGap);
    cairo_surface_t* sheet = fontbake::paintSheet(font, glyphs, sheetWidth, sheetHeight, style);

    fontbake::FontFacts facts{face->family_name ? face->family_name : name,
                              size,
                              (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                              name + ".png",
                              sheetWidth,
                              sheetHeight};
    std::filesystem::create_directories(out);
    // The descriptor is written only once the image has been, because && stops at the first
    // failure.
    bool written =
        fontbake::writeUpsideDownPng(sheet, (out / (name + ".png")).string()) &&
        writeText((out / (name + ".fnt")).string(), fontbake::describeFont(facts, glyphs, style));

    // The order matters. The scaled font holds a reference to the font face, and resetting cairo's
    // static data empties its caches, so the callback can release the FreeType face while the
    // library still exists. FT_Done_FreeType would otherwise discard the face first and leave the
    // callback a dead pointer.
    cairo_surface_destroy(sheet);
    cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(cairoFace);
    cairo_debug_reset_static_data();
    FT_Done_FreeType(library);
    return written ? 0 : fail("cannot write " + name + " into " + out.string());
}
