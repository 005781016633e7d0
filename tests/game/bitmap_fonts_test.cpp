/*
 * Checks how a font is chosen, loaded and drawn, and how a text field redraws, centres and
 * replaces an editor field. Most tests use thirteen tiny fonts held in memory, served to
 * ZPBitmapFonts through two lookup functions by resource name; the width of the drawn text then
 * tells which font was used. The last group loads the real baked fonts from the content folders
 * instead. Its file tables are filled once before the first test of the group, and one registry
 * built from them is shared by its tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/ZPBitmapFonts.h"
#include "platform/app/Log.h"
#include "platform/display/Library.h"
#include "platform/display/TextField.h"
#include "platform/graphics/BitmapData.h"
#include "support/RunPictures.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;

// In font type order.
const std::array<std::string, 13> kFontNames = {
    "Arial32_white", "Bada34_white", "Bada34_blue",  "Bada42_white", "Bada42_blue",
    "Bada46_white",  "Bada46_blue",  "Bada64_white", "Bada64_blue",  "Bada68_white",
    "Bada68_blue",   "Bada92_white", "Bada92_blue"};

// Resources of thirteen tiny fonts. Font type t draws "A" as a 2 x 2 glyph (top row red) that
// advances 3 + t, so the width of a drawn "A" (13 + t) tells which font drew it.
struct FontFixture {
    // The lookups below read these maps through a captured this, so the fixture must outlive every
    // lookup. Tests that call registry() on a temporary fixture rely on the fonts being loaded
    // while the registry is built.
    std::map<std::string, std::string> bytes;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> bitmaps;

    FontFixture() {
        for (int type = 0; type < 13; ++type) {
            // The space (code 32) has an advance but no picture, which lets a test tell the pen's
            // movement from drawn pixels.
            bytes["ZPBitmapFonts_fontData_" + kFontNames[type]] =
                "chars count=2\nchar id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 "
                "xadvance=" +
                std::to_string(3 + type) + " page=0\nchar id=32 xadvance=4 page=0\n";
            auto sheet = std::make_shared<platform::BitmapData>(2, 2, true);
            sheet->setPixel32(0, 1, kRed);  // stored upside down: the glyph's top row
            sheet->setPixel32(1, 1, kRed);
            bitmaps["ZPBitmapFonts_fontSheet_" + kFontNames[type]] = sheet;
        }
    }
    // An unknown name gives none instead of an error, which is how a test makes a resource go
    // missing: it erases the entry.
    ZPBitmapFonts::BytesLookup bytesLookup() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = bytes.find(name);
            if (it == bytes.end()) return std::nullopt;
            return it->second;
        };
    }
    ZPBitmapFonts::BitmapLookup bitmapLookup() const {
        return [this](const std::string& name) -> std::shared_ptr<platform::BitmapData> {
            auto it = bitmaps.find(name);
            return it == bitmaps.end() ? nullptr : it->second;
        };
    }
    ZPBitmapFonts registry() const { return ZPBitmapFonts(bytesLookup(), bitmapLookup()); }
};

int widthOfA(int fontType) {
    // The advance 3 + t plus a fixed margin of 10: 13 for type 0, 14 for type 1, up to 25 for type
    // 12. No two fonts share a width.
    return 13 + fontType;
}

const platform::BitmapData& shownBitmap(const ZPBmpFontTextField& field) {
    // The field is expected to hold its drawn text as the first child. Call this again after a
    // change, since a redraw may put another bitmap there.
    auto* bitmap = dynamic_cast<platform::Bitmap*>(field.getChildAt(0));
    EXPECT_NE(bitmap, nullptr);
    return *bitmap->bitmapData();
}

bool allTransparent(const platform::BitmapData& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // Compares the whole value, so leftover colour under a zero alpha would count as not
            // transparent.
            if (bitmap.getPixel32(x, y) != 0) return false;
        }
    }
    return true;
}

// --- the registry -----------------------------------------------------------------------------

struct LookupCase {
    int size;
    std::uint32_t color;
    // None means the default family, bada.
    std::optional<std::string> family;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case, so it
// has to stay in the namespace of LookupCase.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.size << " 0x" << std::hex << c.color << " " << c.family.value_or("(none)");
}

class FontTypeLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(FontTypeLookupTest, BuildsTheKeyAndFallsBackToBada34White) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(ZPBitmapFonts::getFontTypeIndex(c.size, c.color, c.family), c.expected);
}

// A key needs size, colour and family to match together. Family ignores case but is not trimmed,
// so "bada " misses; a colour with alpha bits, 0xFF203A92, misses too. Arial exists only as size
// 32 in white, so Arial 34 falls back to type 1, and so does size 32 without a family, because
// bada has no 32.
INSTANTIATE_TEST_SUITE_P(
    Keys, FontTypeLookupTest,
    testing::Values(LookupCase{64, 0x203A92, std::nullopt, 8},
                    LookupCase{64, 0xFFFFFF, std::nullopt, 7},
                    LookupCase{50, 0xFFFFFF, std::nullopt, 1}, LookupCase{34, 0x203A92, "bada", 2},
                    LookupCase{92, 0x203A92, "Bada", 12}, LookupCase{68, 0xFFFFFF, "BADA", 9},
                    LookupCase{42, 0x203A92, "bada", 4}, LookupCase{46, 0xFFFFFF, "bada", 5},
                    LookupCase{64, 0x00FFFF, std::nullopt, 1},  // "0xFFFF": no such key
                    LookupCase{64, 0xFF203A92, std::nullopt, 1},
                    LookupCase{32, 0xFFFFFF, "arial", 0}, LookupCase{32, 0xFFFFFF, "ARIAL", 0},
                    LookupCase{32, 0xFFFFFF, "aRiAl", 0}, LookupCase{34, 0xFFFFFF, "arial", 1},
                    LookupCase{32, 0xFFFFFF, std::nullopt, 1},
                    LookupCase{34, 0xFFFFFF, "bada ", 1}));

TEST(ZPBitmapFonts, LoadsEachTypeFromItsNamedResources) {
    FontFixture fixture;
    ZPBitmapFonts fonts = fixture.registry();
    for (int type = 0; type < 13; ++type) {
        EXPECT_TRUE(fonts.isLoaded(type)) << type;
        // Code 65 is "A". Its advance differs for each type, so a font loaded from another type's
        // data would be caught.
        EXPECT_EQ(fonts.font(type).glyphMap().at(65).xadvance, 3 + type) << type;
        EXPECT_EQ(fonts.font(type).supportedCharsCount(), 2) << type;
    }
}

TEST(ZPBitmapFonts, FontWithoutItsResourcesStaysEmptyAndIsLogged) {
    FontFixture fixture;
    // Only the sheet goes; the descriptor is still there. A font needs both to count as loaded.
    fixture.bitmaps.erase("ZPBitmapFonts_fontSheet_Bada42_blue");
    std::vector<std::string> lines;
    platform::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    ZPBitmapFonts fonts = fixture.registry();
    // The sink refers to the local vector, so it is removed before any check can leave the test.
    platform::setLogSink({});

    EXPECT_FALSE(fonts.isLoaded(ZPBitmapFonts::ZP_FONT_BADA_42_0x203A92));
    EXPECT_TRUE(fonts.isLoaded(ZPBitmapFonts::ZP_FONT_BADA_42_0xFFFFFF));
    // An empty font still draws, but "A" adds nothing to the width: only the margin of 10 is left.
    EXPECT_EQ(
        fonts.bmpTextWithFont(ZPBitmapFonts::ZP_FONT_BADA_42_0x203A92, "A")->bitmapData()->width(),
        10);
    // One line for one missing sheet. The fixture has no double-size twins either, and their
    // absence must not be logged.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ZPBitmapFonts_fontSheet_Bada42_blue"), std::string::npos);
}

TEST(ZPBitmapFonts, DrawsTheSheetTheRightWayUp) {
    ZPBitmapFonts fonts = FontFixture().registry();
    auto bitmap = fonts.bmpTextWithFont(1, "A");
    // The fixture put red in row 1 of the sheet, so red in row 0 here shows that the sheet was
    // flipped before drawing.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 0), kRed);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(1, 0), kRed);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 1), 0u);
}

class FontTypeRangeTest : public testing::TestWithParam<std::pair<int, int>> {};

// A type number out of range draws as type 0, Arial, unlike a failed key lookup, which gives type
// 1.
TEST_P(FontTypeRangeTest, TypesOutsideTheTableDrawInArial) {
    ZPBitmapFonts fonts = FontFixture().registry();
    auto [type, drawnAs] = GetParam();
    EXPECT_EQ(fonts.bmpTextWithFont(type, "A")->bitmapData()->width(), widthOfA(drawnAs)) << type;
}

INSTANTIATE_TEST_SUITE_P(Types, FontTypeRangeTest,
                         testing::Values(std::pair{-1, 0}, std::pair{13, 0}, std::pair{1000, 0},
                                         std::pair{0, 0}, std::pair{1, 1}, std::pair{12, 12}));

TEST(ZPBitmapFonts, TextOfNoneGivesNone) {
    ZPBitmapFonts fonts = FontFixture().registry();
    // A missing text is not the same as an empty one: it gives no object at all, where "" gives a
    // blank bitmap.
    EXPECT_EQ(fonts.bmpTextWithFont(1, std::nullopt), nullptr);
    EXPECT_EQ(fonts.zpTextWithFont(1, std::nullopt), nullptr);
}

TEST(ZPBitmapFonts, EmptyTextIsATransparentTenByTwenty) {
    ZPBitmapFonts fonts = FontFixture().registry();
    auto bitmap = fonts.bmpTextWithFont(1, "");
    // 10 x 20 is the margin alone. A text adds its own size to it, so "A" in type 1 is 4 + 10 = 14
    // wide and 2 + 20 = 22 high.
    ASSERT_EQ(bitmap->bitmapData()->width(), 10);
    ASSERT_EQ(bitmap->bitmapData()->height(), 20);
    EXPECT_TRUE(bitmap->bitmapData()->transparent());
    EXPECT_TRUE(allTransparent(*bitmap->bitmapData()));
}

TEST(ZPBitmapFonts, OffsetsMoveThePenAndExtrasGrowTheBitmap) {
    ZPBitmapFonts fonts = FontFixture().registry();
    auto bitmap = fonts.bmpTextWithFont(1, "A", 3, 4, 5, 6);
    const platform::BitmapData& pixels = *bitmap->bitmapData();
    // The offsets 3 and 4 do not enlarge the bitmap, only the extras do: 14 + 5 = 19 wide and 22 +
    // 6 = 28 high.
    EXPECT_EQ(pixels.width(), widthOfA(1) + 5);
    EXPECT_EQ(pixels.height(), 22 + 6);
    EXPECT_EQ(pixels.getPixel32(3, 4), kRed);
    // The pixels just left of and just above the glyph are empty, so 3, 4 is exactly its corner.
    EXPECT_EQ(pixels.getPixel32(2, 4), 0u);
    EXPECT_EQ(pixels.getPixel32(3, 3), 0u);
}

TEST(ZPBitmapFonts, ClipTextHoldsTheBitmapAtTheOrigin) {
    ZPBitmapFonts fonts = FontFixture().registry();
    auto clip = fonts.zpTextWithFont(2, "A A");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->x(), 0);
    EXPECT_EQ(clip->y(), 0);
    ASSERT_EQ(clip->numChildren(), 1);
    auto* bitmap = dynamic_cast<platform::Bitmap*>(clip->getChildAt(0));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->x(), 0);
    // Two letters at 5 each, a space at 4 and the margin of 10: 24.
    EXPECT_EQ(bitmap->bitmapData()->width(), 2 * (3 + 2) + 4 + 10);
}

// --- the text field ---------------------------------------------------------------------------

class ZPBmpFontTextFieldTest : public testing::Test {
protected:
    // Keep this order: fonts is built from fixture and field from fonts, and they are destroyed in
    // reverse.
    FontFixture fixture;
    ZPBitmapFonts fonts = fixture.registry();
    std::shared_ptr<ZPBmpFontTextField> field = std::make_shared<ZPBmpFontTextField>(fonts);
};

TEST_F(ZPBmpFontTextFieldTest, DrawsNothingUntilAPropertyIsSet) {
    EXPECT_EQ(field->numChildren(), 0);
    EXPECT_EQ(field->currentFontType(), ZPBitmapFonts::ZP_FONT_BADA_34_0xFFFFFF);
    EXPECT_EQ(field->fontFamily(), "bada");
    EXPECT_EQ(field->fontSize(), 34);
    EXPECT_EQ(field->textColor(), 0xFFFFFFu);
    // Even a missing text counts as setting a property: it is stored as "" and draws the blank 10
    // x 20 bitmap.
    field->setText(std::nullopt);
    ASSERT_EQ(field->numChildren(), 1);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(shownBitmap(*field).width(), 10);
    EXPECT_EQ(shownBitmap(*field).height(), 20);
}

TEST_F(ZPBmpFontTextFieldTest, SizeColourAndFamilySelectTheFont) {
    field->setText("A");
    struct Step {
        void (*change)(ZPBmpFontTextField&);
        int type;
    };
    // The steps build on each other. Size 50 has no key, so type 1 is used; size 32 still misses
    // because the family is bada, and matches only when the next step makes it Arial. Taking the
    // family away returns to type 1.
    const Step steps[] = {
        {[](ZPBmpFontTextField& f) { f.setFontSize(64); }, 7},
        {[](ZPBmpFontTextField& f) { f.setTextColor(0x203A92); }, 8},
        {[](ZPBmpFontTextField& f) { f.setTextColor(0xFFFFFF); }, 7},
        {[](ZPBmpFontTextField& f) { f.setFontSize(50); }, 1},
        {[](ZPBmpFontTextField& f) { f.setFontSize(32); }, 1},
        {[](ZPBmpFontTextField& f) { f.setFontFamily("Arial"); }, 0},
        {[](ZPBmpFontTextField& f) { f.setFontFamily(std::nullopt); }, 1},
    };
    for (const Step& step : steps) {
        step.change(*field);
        EXPECT_EQ(field->currentFontType(), step.type);
        // Still one child after each change: a redraw replaces the old bitmap and does not stack a
        // new one on it.
        ASSERT_EQ(field->numChildren(), 1);
        EXPECT_EQ(shownBitmap(*field).width(), widthOfA(step.type));
    }
}

TEST_F(ZPBmpFontTextFieldTest, FontTypeHoldsUntilTheNextLookup) {
    field->setText("A");
    // Sets the type directly, past the lookup by size, colour and family, which keep their old
    // values.
    field->setFontType(5);
    EXPECT_EQ(shownBitmap(*field).width(), widthOfA(5));
    field->setFontType(9, false);
    EXPECT_EQ(shownBitmap(*field).width(), widthOfA(5));  // not redrawn yet
    // Draws with the type held, 9, without looking it up again.
    field->refresh();
    EXPECT_EQ(shownBitmap(*field).width(), widthOfA(9));
    // Any lookup overrides the type set by hand: size 64 with the stored white and bada gives 7,
    // and the 9 is gone.
    field->setFontSize(64);
    EXPECT_EQ(field->currentFontType(), 7);
}

TEST_F(ZPBmpFontTextFieldTest, SetFontSetsAllThreeAndRedraws) {
    field->setText("A");
    field->setFont(64, 0x203A92, "bada");
    EXPECT_EQ(field->currentFontType(), 8);
    EXPECT_EQ(shownBitmap(*field).width(), widthOfA(8));

    field->setFont(92, 0x203A92);  // family none is stored as none and means Bada
    EXPECT_EQ(field->fontFamily(), std::nullopt);
    EXPECT_EQ(field->currentFontType(), 12);
    EXPECT_EQ(shownBitmap(*field).width(), widthOfA(12));
}

TEST_F(ZPBmpFontTextFieldTest, SetFontWithoutRefreshStillRedrawsForAChange) {
    field->setText("A");
    // Kept only to compare addresses: the same child afterwards means that nothing was redrawn.
    const platform::DisplayObject* before = field->getChildAt(0);
    field->setFont(34, 0xFFFFFF, "bada", false);  // nothing changes
    EXPECT_EQ(field->getChildAt(0), before);
    // The false only holds back a redraw that no change asks for; values that differ still cause
    // one.
    field->setFont(64, 0x203A92, "bada", false);
    EXPECT_EQ(shownBitmap(*field).width(), widthOfA(8));
}

TEST_F(ZPBmpFontTextFieldTest, InsetsMoveTheGlyphsInsideAnUnchangedBitmap) {
    field->setText("A");
    // Copied as numbers before the insets change, since the shown bitmap may be another one
    // afterwards.
    int width = shownBitmap(*field).width(), height = shownBitmap(*field).height();
    field->setLeftInset(5);
    field->setTopInset(3);
    const platform::BitmapData& pixels = shownBitmap(*field);
    EXPECT_EQ(pixels.width(), width);
    EXPECT_EQ(pixels.height(), height);
    // The glyph's corner moves from 0, 0 to 5, 3 within the room the margin leaves. Unlike the
    // extras of bmpTextWithFont, insets add no size.
    EXPECT_EQ(pixels.getPixel32(5, 3), kRed);
    EXPECT_EQ(pixels.getPixel32(0, 0), 0u);
    EXPECT_EQ(field->numChildren(), 1);
}

struct CentreCase {
    const char* text;
    int centerX, centerY;
    // The expected position, starting from 7, 9.
    double x, y;
};

void PrintTo(const CentreCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text) << " centred on " << c.centerX << ", " << c.centerY;
}

class TextFieldCentreTest : public testing::TestWithParam<CentreCase> {};

TEST_P(TextFieldCentreTest, CentresOnTheBitmapMarginsIncluded) {
    FontFixture fixture;
    ZPBitmapFonts fonts = fixture.registry();
    auto field = std::make_shared<ZPBmpFontTextField>(fonts);
    // Not the origin, so that an axis which is left alone can be told from one moved to 0.
    field->setPosition(7, 9);
    field->setText(GetParam().text);
    field->setCenterX(GetParam().centerX);
    field->setCenterY(GetParam().centerY);
    EXPECT_DOUBLE_EQ(field->x(), GetParam().x);
    EXPECT_DOUBLE_EQ(field->y(), GetParam().y);
}

// Position is centre minus half the bitmap: "" gives 100 - 5 = 95 and 50 - 10 = 40; "A" gives 100
// - 7 = 93 and 50 - 11 = 39; "AA" is 4 + 4 + 10 = 18 wide, so 100 - 9 = 91. A centre of 0 means
// that axis is not centred, so it keeps 7 or 9.
INSTANTIATE_TEST_SUITE_P(Centres, TextFieldCentreTest,
                         testing::Values(CentreCase{"", 100, 0, 95, 9},  // 10 x 20
                                         CentreCase{"", 0, 50, 7, 40},
                                         CentreCase{"A", 100, 50, 93, 39},   // 14 x 22
                                         CentreCase{"AA", 100, 0, 91, 9}));  // 18 wide

TEST(TextFieldCentre, AShrunkFieldStaysCentredWhenItsTextChanges) {
    FontFixture fixture;
    ZPBitmapFonts fonts = fixture.registry();
    auto field = std::make_shared<ZPBmpFontTextField>(fonts);
    field->setCenterX(100);
    field->setScale(0.5);
    field->setText("AA");  // 18 wide, 9 as shown
    // Half of the shown width counts, not of the bitmap's: 100 - 9 / 2 = 95.5.
    EXPECT_DOUBLE_EQ(field->x(), 95.5);
    field->setScaleX(-1);  // mirrored: the bitmap extends to the left of x
    field->setText("AA");
    // At scale -1 the field covers 91 to 109, so x is its right edge: 100 + 18 / 2 = 109.
    EXPECT_DOUBLE_EQ(field->x(), 109);
}

std::shared_ptr<platform::TextField> editorField() {
    auto textField = std::make_shared<platform::TextField>();
    textField->setName("txt_score");
    textField->setPosition(12.5, 30);
    textField->setVisible(false);
    textField->setAlpha(0.5);
    // Set so that a clone which wrongly copied the text would show it.
    textField->setText("0000");
    platform::TextField::Format format;
    format.size = 64;
    // Carries alpha bits, which the font keys do not have; cloning has to drop them.
    format.color = 0xFF203A92;
    textField->setFormat(format);
    return textField;
}

TEST_F(ZPBmpFontTextFieldTest, ClonesPlacementAndFontButNotTheText) {
    auto textField = editorField();
    field->cloneTextFieldProperties(*textField);
    EXPECT_EQ(field->name(), "txt_score");
    EXPECT_EQ(field->x(), 12.5);
    EXPECT_EQ(field->y(), 30);
    EXPECT_FALSE(field->visible());
    EXPECT_EQ(field->alpha(), 0.5);
    EXPECT_EQ(field->fontSize(), 64);
    EXPECT_EQ(field->textColor(), 0x203A92u);
    // With the alpha kept, the colour would match no key and the type would fall back to 1.
    EXPECT_EQ(field->currentFontType(), ZPBitmapFonts::ZP_FONT_BADA_64_0x203A92);
    EXPECT_EQ(field->text(), "");
    ASSERT_EQ(field->numChildren(), 1);
    EXPECT_EQ(shownBitmap(*field).width(), 10);

    auto arial = std::make_shared<ZPBmpFontTextField>(fonts);
    platform::TextField::Format format;
    format.size = 32;
    format.color = 0xFFFFFFFF;
    textField->setFormat(format);
    // The family comes from this argument, not from the editor field: size 32 in white is type 0
    // only as Arial.
    arial->cloneTextFieldProperties(*textField, "Arial");
    EXPECT_EQ(arial->currentFontType(), ZPBitmapFonts::ZP_FONT_ARIAL_32_0xFFFFFF);
}

TEST_F(ZPBmpFontTextFieldTest, TakesTheEditorFieldsPlaceOnTopOfItsParent) {
    auto parent = std::make_shared<platform::Clip>();
    auto below = std::make_shared<platform::Clip>();
    auto textField = editorField();
    auto above = std::make_shared<platform::Clip>();
    parent->addChild(below);
    parent->addChild(textField);
    parent->addChild(above);

    EXPECT_TRUE(field->cloneAndReplaceTextField(*textField));
    EXPECT_EQ(parent->getChildByName("txt_score"), field.get());
    EXPECT_EQ(parent->numChildren(), 3);
    // The editor field sat at index 1, between the other two. The new field does not inherit that
    // place but goes on top, at index 2, so above is now beneath it.
    EXPECT_EQ(parent->getChildIndex(field.get()), 2);
    EXPECT_EQ(textField->parent(), nullptr);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->currentFontType(), ZPBitmapFonts::ZP_FONT_BADA_64_0x203A92);
}

TEST_F(ZPBmpFontTextFieldTest, ReplacingAFieldWithoutParentOnlyClones) {
    auto textField = editorField();
    // False says that nothing was replaced; the properties are copied all the same, as the name
    // shows.
    EXPECT_FALSE(field->cloneAndReplaceTextField(*textField));
    EXPECT_EQ(field->name(), "txt_score");
    EXPECT_EQ(field->parent(), nullptr);
}

TEST(ZPBmpFontTextFieldLibrary, BindsTheGameTextClasses) {
    platform::Library library;
    ZPBmpFontTextField::bindLibraryClasses(library);
    for (const char* name :
         {"zp_txt_score", "zp_txt_lives", "zp_txt_magnets", "zp_txt_bullets", "zp_txt_charges",
          "zp_txt_godmodes", "zp_txt_coin_generators", "zp_info_zp"}) {
        auto created = library.createAs<ZPBmpFontTextField>(name);
        ASSERT_NE(created, nullptr) << name;
        // The created object keeps the name it was asked for, although all eight names give the
        // same C++ class.
        EXPECT_EQ(created->className(), name);
        EXPECT_EQ(created->numChildren(), 0) << name;
    }
}

// --- the baked fonts --------------------------------------------------------------------------

// Content paths resolve in the authored folder first, then in the build's generated one.
std::filesystem::path contentFile(const std::string& relative) {
    std::filesystem::path authored = std::filesystem::path(ZP_SOURCE_DIR) / "content" / relative;
    if (std::filesystem::exists(authored)) return authored;
    // Returned without a check that it exists. A path that leads nowhere shows up when the file is
    // read.
    return std::filesystem::path(ZP_GENERATED_CONTENT_DIR) / relative;
}

std::optional<std::string> fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives none, which the registry takes as a missing resource, so
    // its font stays unloaded.
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class BakedFontsTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite. The tables must be full before fonts() is
    // first called, because the registry is built from them at that moment.
    static void SetUpTestSuite() {
        std::optional<std::string> text = fileText(contentFile("fonts.json"));
        ASSERT_TRUE(text) << "content/fonts.json is missing";
        const nlohmann::json table = nlohmann::json::parse(*text);
        for (const auto& [name, files] : table.items()) {
            dataFiles()["ZPBitmapFonts_fontData_" + name] = contentFile(files.at("data"));
            sheetFiles()["ZPBitmapFonts_fontSheet_" + name] = contentFile(files.at("sheet"));
        }
    }
    static std::map<std::string, std::filesystem::path>& dataFiles() {
        static std::map<std::string, std::filesystem::path> files;
        return files;
    }
    static std::map<std::string, std::filesystem::path>& sheetFiles() {
        static std::map<std::string, std::filesystem::path> files;
        return files;
    }
    static const ZPBitmapFonts& fonts() {
        // Built on the first call and kept for the whole suite, so the sheets are decoded only
        // once.
        static ZPBitmapFonts baked(
            [](const std::string& name) -> std::optional<std::string> {
                auto file = dataFiles().find(name);
                return file == dataFiles().end() ? std::nullopt : fileText(file->second);
            },
            [](const std::string& name) -> std::shared_ptr<platform::BitmapData> {
                auto file = sheetFiles().find(name);
                return file == sheetFiles().end() ? nullptr
                                                  : platform::BitmapData::readPng(file->second);
            });
        return baked;
    }
    // The colour of a fully inked, opaque pixel. Comparisons with it are exact, so blended pixels
    // at a letter's edge do not count as fill.
    static std::uint32_t fillOf(int type) {
        return kFontNames[type].ends_with("blue") ? 0xFF203A92 : 0xFFFFFFFF;
    }
};

TEST_F(BakedFontsTest, EveryFontHasPrintableAsciiOnSheetZero) {
    // Each font and its twin baked at twice the size.
    EXPECT_EQ(dataFiles().size(), 26u);
    // Two steps for each font: an even number is the font itself, an odd one its twin. So 14 is
    // type 7 and 15 is the twin of type 7.
    for (int type = 0; type < 26; ++type) {
        ASSERT_TRUE(fonts().isLoaded(type / 2)) << kFontNames[type / 2] << ": build zp_fonts";
        const BMFont* twin = fonts().doubleFont(type / 2);
        ASSERT_NE(twin, nullptr) << kFontNames[type / 2] << "_2x";
        const BMFont& font = type % 2 ? *twin : fonts().font(type / 2);
        // The factor is 1 for the font and 2 for its twin.
        EXPECT_EQ(font.fontInfo()->size, fonts().font(type / 2).fontInfo()->size * (type % 2 + 1));
        const platform::BitmapData& sheet = *font.sheets().at(0);
        EXPECT_EQ(font.supportedCharsCount(), int(font.glyphMap().size())) << kFontNames[type / 2];
        for (int code = 32; code <= 126; ++code) {
            auto glyph = font.glyphMap().find(code);
            ASSERT_NE(glyph, font.glyphMap().end()) << kFontNames[type / 2] << " " << code;
            const BMGlyph& g = glyph->second;
            EXPECT_EQ(g.page, 0);
            EXPECT_GT(g.xadvance, 0);
            // Equality is fine: x + width is one past the glyph's last column.
            EXPECT_LE(g.x + g.width, sheet.width());
            EXPECT_LE(g.y + g.height, sheet.height());
        }
    }
}

// Columns holding the font's fill colour, grouped into runs: one run a visible letter.
int letterRuns(const platform::BitmapData& pixels, std::uint32_t fill) {
    // Neighbours that share or touch columns merge into one run, and a letter split by an empty
    // column counts twice. Columns 0 1 1 0 1 give 2.
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < pixels.width(); ++x) {
        bool filled = false;
        for (int y = 0; y < pixels.height() && !filled; ++y) {
            filled = pixels.getPixel32(x, y) == fill;
        }
        if (filled && !inRun) ++runs;
        inRun = filled;
    }
    return runs;
}

TEST_F(BakedFontsTest, ScoreTextDrawsAsSeparateLetters) {
    for (int type = 0; type < 13; ++type) {
        auto bitmap = fonts().bmpTextWithFont(type, "Score 123");
        // The text as drawn at its size, and from the twin for frames at twice the size.
        for (int density : {1, 2}) {
            const platform::Bitmap::Picture picture = bitmap->pictureFor(density);
            // Makes sure that the twin was really used for density 2, and not the normal picture
            // handed back in its place.
            ASSERT_EQ(picture.density, density) << kFontNames[type];
            const platform::BitmapData& pixels = *picture.data;
            // Everything doubles, the margins included, so both pictures cover the same area on
            // the stage.
            EXPECT_EQ(pixels.width(), bitmap->bitmapData()->width() * density);
            EXPECT_EQ(pixels.height(), bitmap->bitmapData()->height() * density);
            // Kept for a person to look at when a pictures folder is named.
            EXPECT_TRUE(StageCamera::keep(
                pixels, "score_" + kFontNames[type] + "_" + std::to_string(density) + "x"));
            // Five letters and three digits; the space has no fill and so makes no run.
            EXPECT_EQ(letterRuns(pixels, fillOf(type)), 8) << kFontNames[type] << density;
            // Every letter lies inside the bitmap: no fill on its last row or column.
            for (int y = 0; y < pixels.height(); ++y) {
                EXPECT_NE(pixels.getPixel32(pixels.width() - 1, y), fillOf(type));
            }
            for (int x = 0; x < pixels.width(); ++x) {
                EXPECT_NE(pixels.getPixel32(x, pixels.height() - 1), fillOf(type));
            }
        }
    }
}

// How far apart the leftmost and rightmost fill pixels of a row of a glyph lie.
int fillSpread(const platform::BitmapData& sheet, const BMGlyph& glyph, int row,
               std::uint32_t fill) {
    // Both start outside the row, on opposite sides, so a row without fill ends with right < left
    // and gives -1. One filled pixel gives 0; fill at columns 3 and 9 gives 6.
    int left = glyph.width, right = -1;
    for (int x = 0; x < glyph.width; ++x) {
        if (sheet.getPixel32(glyph.x + x, glyph.y + row) == fill) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return right < left ? -1 : right - left;
}

TEST_F(BakedFontsTest, SheetsAreStoredUpsideDown) {
    // A sample of the fonts: the Arial, a white Bada and a blue one.
    for (int type : {0, 7, 12}) {
        const BMGlyph& a = fonts().font(type).glyphMap().at('A');
        const platform::BitmapData& upright = *fonts().font(type).sheets().at(0);
        auto stored = platform::BitmapData::readPng(
            sheetFiles().at("ZPBitmapFonts_fontSheet_" + kFontNames[type]));
        ASSERT_NE(stored, nullptr);
        // The same rectangle read in the file as stored, mirrored.
        BMGlyph mirrored = a;
        // Flipping a sheet of height H moves a rectangle from y to H - y - height. With H = 100, y
        // = 10 and height 20 it starts at 70, and its first upright row, 10, is row 89 in the
        // file, the rectangle's last.
        mirrored.y = stored->height() - a.y - a.height;

        std::vector<int> uprightRows, storedRows;
        for (int row = 0; row < a.height; ++row) {
            int spread = fillSpread(upright, a, row, fillOf(type));
            // Rows without fill are left out, so the positions taken below count inked rows only.
            if (spread >= 0) uprightRows.push_back(spread);
            spread = fillSpread(*stored, mirrored, row, fillOf(type));
            if (spread >= 0) storedRows.push_back(spread);
        }
        // Enough rows for the samples at one fifth and four fifths to lie well apart and away from
        // the ends.
        ASSERT_GT(uprightRows.size(), 10u) << kFontNames[type];
        ASSERT_EQ(storedRows.size(), uprightRows.size()) << kFontNames[type];
        // The apex of "A" is narrow, its legs stand wide apart (rounded ends aside).
        std::size_t high = uprightRows.size() / 5, low = uprightRows.size() * 4 / 5;
        // The row near the top must be less than two thirds as wide as the one near the bottom.
        // With 40 rows these are rows 8 and 32; spreads of 10 and 30 pass, as 30 < 60.
        EXPECT_LT(uprightRows[high] * 3, uprightRows[low] * 2) << kFontNames[type];
        // The same test turned round: as stored, the wide legs come first, more than one and a
        // half times as wide as the row near the end.
        EXPECT_GT(storedRows[high] * 2, storedRows[low] * 3) << kFontNames[type];
    }
}

}  // namespace
