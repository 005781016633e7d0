/*
 * Checks how BMFont reads a text descriptor, keeps its glyph sheets and uses both to measure and
 * draw strings. The descriptor tests go through parsed() and inspect the glyph map, info and count
 * that result. The measuring and drawing tests mostly start from fixtureFont(), which joins four
 * parsed glyphs to one upside-down 4 x 4 sheet. A glyph takes part in measuring and drawing only
 * when a sheet is present under its page number, so both parseFont() and addSheet() have to run
 * first. No font is shared between tests.
 */
#include "utility/BMFont.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/graphics/BitmapData.h"

namespace {

// Alpha sits in the top byte, followed by red, green and blue. kHalfWhite therefore has alpha 0x80
// = 128, and the other colours are opaque.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kHalfWhite = 0x80FFFFFF;

BMFont parsed(const std::string& descriptor) {
    BMFont font;
    font.parseFont(descriptor);
    return font;
}

// A 4 x 4 sheet prepared upside down, as the fonts are stored. Read upright it holds:
//   'A' at (0, 0), 2 x 2: red, green / half-white, transparent
//   'B' at (2, 2), 2 x 2: yellow
//   'D' at (3, 0), 1 x 4: green
std::shared_ptr<platform::BitmapData> upsideDownSheet() {
    auto sheet = std::make_shared<platform::BitmapData>(4, 4, true);
    // Row y of the upright picture goes to row 3 - y, so upright (0, 0) is written at (0, 3).
    // addSheet() flips the sheet again, which is why the tests can reason in upright coordinates.
    auto setUpright = [&](int x, int y, std::uint32_t argb) { sheet->setPixel32(x, 3 - y, argb); };
    setUpright(0, 0, kRed);
    setUpright(1, 0, kGreen);
    setUpright(0, 1, kHalfWhite);
    for (int y = 2; y < 4; ++y) {
        for (int x = 2; x < 4; ++x) setUpright(x, y, kYellow);
    }
    // Stops after row 1 because B already fills rows 2 and 3 of this column. D overlaps B there,
    // which does no harm as D is only measured, never drawn.
    for (int y = 0; y < 2; ++y) setUpright(3, y, kGreen);
    return sheet;
}

// C points at page 1, which gets no sheet, and its advance of 50 makes any width that includes it
// obviously wrong. A's two offsets differ, so exchanging x and y would show up in the drawing
// tests.
const char* kFixtureDescriptor =
    "char id=65 x=0 y=0 width=2 height=2 xoffset=1 yoffset=2 xadvance=3 page=0\n"
    "char id=66 x=2 y=2 width=2 height=2 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "char id=67 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=50 page=1\n"
    "char id=68 x=3 y=0 width=1 height=4 xoffset=0 yoffset=0 xadvance=1 page=0\n";

BMFont fixtureFont() {
    BMFont font = parsed(kFixtureDescriptor);
    // The sheet passed in is a temporary that dies at the end of this statement, so the font must
    // hold pixels of its own. Page 1 is left without a sheet.
    font.addSheet(0, *upsideDownSheet());
    return font;
}

// --- tokenising -------------------------------------------------------------------------------

struct GlyphFieldCase {
    const char* what;
    const char* descriptor;
    int code;
    // A pointer to member lets one test body check whichever int field a row names.
    int BMGlyph::*field;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GlyphFieldCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const GlyphFieldCase& c, std::ostream* os) {
    *os << c.what;
}

class GlyphFieldTest : public testing::TestWithParam<GlyphFieldCase> {};

TEST_P(GlyphFieldTest, ReadsTheFieldAsTheFormatSays) {
    const GlyphFieldCase& c = GetParam();
    BMFont font = parsed(c.descriptor);
    auto glyph = font.glyphMap().find(c.code);
    // Has to be fatal: the next line dereferences the iterator, which is undefined for end().
    ASSERT_NE(glyph, font.glyphMap().end()) << c.what;
    EXPECT_EQ(glyph->second.*c.field, c.expected) << c.what;
}

// Where x is expected to be 0, the field kept its default or its value was not entirely a number,
// as with 7px. Cutting toward zero turns -2.9 into -2, where rounding down would give -3. 1e1
// gives 10, so the value is read as a floating-point number; an integer read would stop at 1.
// Capitals are ignored in the line keyword but not in keys, so ID=65 sets no id and the glyph
// lands under 0.
INSTANTIATE_TEST_SUITE_P(
    Tokens, GlyphFieldTest,
    testing::Values(
        GlyphFieldCase{"keyword in capitals", "CHAR id=65 x=3", 65, &BMGlyph::x, 3},
        GlyphFieldCase{"keyword in mixed case", "ChAr id=65 width=9", 65, &BMGlyph::width, 9},
        GlyphFieldCase{"key in other capitals is ignored", "char id=65 X=3", 65, &BMGlyph::x, 0},
        GlyphFieldCase{"no id: entered under 0", "char ID=65 x=4", 0, &BMGlyph::x, 4},
        GlyphFieldCase{"run of spaces", "char id=65   x=4", 65, &BMGlyph::x, 4},
        GlyphFieldCase{"carriage return on the last token", "char id=65 x=5\r", 65, &BMGlyph::x, 5},
        GlyphFieldCase{"carriage return on the id", "char x=1 id=66\r", 66, &BMGlyph::x, 1},
        GlyphFieldCase{"two = signs", "char id=65 x==5", 65, &BMGlyph::x, 0},
        GlyphFieldCase{"two pairs in a token", "char id=65 x=1=2", 65, &BMGlyph::x, 0},
        GlyphFieldCase{"value after a space", "char id=65 x= 5", 65, &BMGlyph::x, 0},
        GlyphFieldCase{"fraction cut toward zero", "char id=65 x=2.9", 65, &BMGlyph::x, 2},
        GlyphFieldCase{"negative fraction cut toward zero", "char id=65 yoffset=-2.9", 65,
                       &BMGlyph::yoffset, -2},
        GlyphFieldCase{"not a number", "char id=65 x=7px", 65, &BMGlyph::x, 0},
        GlyphFieldCase{"empty value", "char id=65 x=", 65, &BMGlyph::x, 0},
        GlyphFieldCase{"exponent", "char id=65 xadvance=1e1", 65, &BMGlyph::xadvance, 10},
        GlyphFieldCase{"channel is read", "char id=65 chnl=15", 65, &BMGlyph::chnl, 15},
        GlyphFieldCase{"later key in a line wins", "char id=65 x=1 x=2", 65, &BMGlyph::x, 2}));

TEST(BMFontParse, LineBeginningWithASpaceIsIgnored) {
    BMFont font = parsed(" char id=65 x=1\nchar id=66 x=2");
    EXPECT_FALSE(font.glyphMap().contains(65));
    EXPECT_TRUE(font.glyphMap().contains(66));
}

// The second line starts from a glyph with default fields instead of updating the stored one, so x
// and width fall back to 0.
TEST(BMFontParse, LaterGlyphReplacesTheEarlierWhole) {
    BMFont font = parsed("char id=65 x=1 width=4\nchar id=65 y=2");
    const BMGlyph& glyph = font.glyphMap().at(65);
    EXPECT_EQ(glyph.x, 0);
    EXPECT_EQ(glyph.width, 0);
    EXPECT_EQ(glyph.y, 2);
}

TEST(BMFontParse, GlyphsAccumulateOverCalls) {
    BMFont font = parsed("char id=65 x=1");
    font.parseFont("char id=66 x=2\nchar id=65 x=3");
    // Three char lines give two entries, because the second call replaces glyph 65 and leaves the
    // rest of the map alone.
    EXPECT_EQ(font.glyphMap().size(), 2u);
    EXPECT_EQ(font.glyphMap().at(65).x, 3);
}

TEST(BMFontParse, OtherLineKindsAreIgnored) {
    // The page line carries an id key and chars-x a count key, yet neither has an effect: the
    // whole first word decides the kind of line, not a prefix or the keys behind it.
    BMFont font = parsed(
        "common lineHeight=40 base=30\npage id=0 file=\"a.png\"\nkerning first=65 second=66 "
        "amount=-2\nchars-x count=9");
    EXPECT_TRUE(font.glyphMap().empty());
    EXPECT_FALSE(font.fontInfo().has_value());
    EXPECT_EQ(font.supportedCharsCount(), 0);
}

struct CountCase {
    const char* descriptor;
    int expected;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.descriptor);
}

class CharsCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(CharsCountTest, ReadsTheLeadingDigitsOfTheFirstCount) {
    EXPECT_EQ(parsed(GetParam().descriptor).supportedCharsCount(), GetParam().expected)
        << GetParam().descriptor;
}

// Unlike glyph fields, a count accepts trailing text, so 12abc gives 12 while x7 gives 0. Within a
// line the first count wins (7, not 9), but a later chars line with a count replaces the earlier
// one (6, not 5). A chars line without a count leaves the number as it was.
INSTANTIATE_TEST_SUITE_P(Counts, CharsCountTest,
                         testing::Values(CountCase{"chars count=95", 95},
                                         CountCase{"chars count=95\r", 95},
                                         CountCase{"CHARS count=12abc", 12},
                                         CountCase{"chars count=x7", 0},
                                         CountCase{"chars count=7 count=9", 7},
                                         CountCase{"chars count=5\nchars total=8", 5},
                                         CountCase{"chars count=5\nchars count=6", 6}));

TEST(BMFontParse, InfoTakesTheKeysOfItsFieldsAsWritten) {
    BMFont font = parsed(
        "info face=\"Liberation Sans\" size=32 Size=40 bold=1 padding=1,2,3,4 "
        "spacing=1,1\r\nchar id=65");
    ASSERT_TRUE(font.fontInfo().has_value());
    const BMInfo& info = *font.fontInfo();
    // Tokens are split at spaces even inside quotes, so the face ends after the first word and
    // keeps its opening quote.
    EXPECT_EQ(info.face, "\"Liberation");
    EXPECT_EQ(info.size, 32);
    EXPECT_EQ(info.bold, 1);
    EXPECT_EQ(info.padding, "1,2,3,4");
    // Text values are kept raw, including the carriage return that numeric fields tolerate.
    EXPECT_EQ(info.spacing, "1,1\r");
}

TEST(BMFontParse, LaterInfoLineReplacesTheEarlierWhole) {
    BMFont font = parsed("info size=10 face=a\ninfo bold=1");
    EXPECT_EQ(font.fontInfo()->size, 0);
    EXPECT_EQ(font.fontInfo()->face, "");
    EXPECT_EQ(font.fontInfo()->bold, 1);
}

TEST(BMInfo, ToStringWritesOneLinePerFieldInOrder) {
    BMFont font = parsed(
        "info face=\"Bada\" size=34 bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
        "smooth=1 aa=1 padding=0,1,2,3 spacing=1,1 outline=2");
    // The aa key in the descriptor has no line in the output, and quotes around text values are
    // written back unchanged.
    EXPECT_EQ(font.fontInfo()->toString(),
              "face:\"Bada\"\nsize:34\nbold:1\nitalic:0\ncharset:\"\"\nunicode:1\n"
              "stretchH:100\nsmooth:1\npadding:0,1,2,3\nspacing:1,1\noutline:2\n");
}

// --- sheets -----------------------------------------------------------------------------------

TEST(BMFontSheets, FlipVertMirrorsAndKeepsTransparency) {
    platform::BitmapData opaque(2, 3, false, 0xFF102030);
    opaque.setPixel32(1, 0, kRed);
    auto flipped = BMFont::flipVert(opaque);
    ASSERT_EQ(flipped->width(), 2);
    ASSERT_EQ(flipped->height(), 3);
    EXPECT_FALSE(flipped->transparent());
    // With height 3, row 0 moves to row 3 - 1 - 0 = 2 while the column stays 1.
    EXPECT_EQ(flipped->getPixel32(1, 2), kRed);
    EXPECT_EQ(flipped->getPixel32(1, 0), 0xFF102030u);

    auto sheet = upsideDownSheet();
    auto upright = BMFont::flipVert(*sheet);
    EXPECT_TRUE(upright->transparent());
    EXPECT_EQ(upright->getPixel32(0, 0), kRed);
    EXPECT_EQ(upright->getPixel32(1, 1), 0u);
}

TEST(BMFontSheets, SecondSheetUnderAnIdFailsAndTheFirstStays) {
    BMFont font;
    font.addSheet(0, *upsideDownSheet());
    platform::BitmapData other(4, 4, true, kBlue);
    try {
        font.addSheet(0, other);
        // Reached only if addSheet() did not throw; FAIL() then leaves the test at once.
        FAIL() << "a second sheet 0 was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Overwriting sheet!");
    }
    // Red at (0, 0) shows two things: the blue sheet was not stored, and the kept sheet is the
    // upright one, since the input had red at (0, 3).
    EXPECT_EQ(font.sheets().at(0)->getPixel32(0, 0), kRed);
    EXPECT_NO_THROW(font.addSheet(1, other));
}

// --- measuring --------------------------------------------------------------------------------

struct MeasureCase {
    const char* text;
    int width;
    int height;
};

void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class MeasureTest : public testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTest, CountsOnlyDrawableCharactersAndNoOffsets) {
    BMFont font = fixtureFont();
    EXPECT_EQ(font.getEstimatedTextWidth(GetParam().text), GetParam().width) << GetParam().text;
    EXPECT_EQ(font.getEstimatedTextHeight(GetParam().text), GetParam().height) << GetParam().text;
}

// Width is 10 plus the advances of drawable characters: AB gives 10 + 3 + 5 = 18, and ACB gives
// the same. Height is 20 plus the tallest drawable glyph, not a sum, so AA stays at 22 and AD
// reaches 20 + 4 = 24. A's yoffset of 2 is not added. Text with nothing drawable still gives 10 x
// 20.
INSTANTIATE_TEST_SUITE_P(Texts, MeasureTest,
                         testing::Values(MeasureCase{"", 10, 20}, MeasureCase{"xyz\n", 10, 20},
                                         MeasureCase{"A", 13, 22}, MeasureCase{"AB", 18, 22},
                                         MeasureCase{"ACB", 18, 22},  // C's sheet is missing
                                         MeasureCase{"AD", 14, 24}, MeasureCase{"AA", 16, 22}));

// Glyph ids are matched against UTF-16 units. U+1F600 becomes 55357 and 56832, giving 10 + 3 + 4 =
// 17. Reading é byte by byte would meet glyph 195 and add its advance of 100.
TEST(BMFontMeasure, WalksUtf16Units) {
    BMFont font = parsed(
        "char id=233 width=1 height=1 xadvance=7\n"
        "char id=55357 width=1 height=1 xadvance=3\n"
        "char id=56832 width=1 height=1 xadvance=4\n"
        "char id=195 width=1 height=1 xadvance=100\n");
    font.addSheet(0, platform::BitmapData(1, 1));
    EXPECT_EQ(font.getEstimatedTextWidth("\xC3\xA9"), 17);          // é, not its bytes
    EXPECT_EQ(font.getEstimatedTextWidth("\xF0\x9F\x98\x80"), 17);  // U+1F600, two units
}

// --- drawing ----------------------------------------------------------------------------------

TEST(BMFontDraw, PlacesGlyphsByOffsetsAndAdvancesAndSkipsUndrawable) {
    BMFont font = fixtureFont();
    platform::BitmapData target(10, 6, true);
    font.drawString(target, 0, 0, "AcCB");  // 'c' has no glyph, 'C' no sheet: no pen move
    // A's corner is the pen (0, 0) plus its offsets (1, 2). The pen then moves by 3, and since c
    // and C add nothing, B starts at x = 3.
    EXPECT_EQ(target.getPixel32(1, 2), kRed);
    EXPECT_EQ(target.getPixel32(2, 2), kGreen);
    EXPECT_EQ(target.getPixel32(2, 3), 0u);
    EXPECT_EQ(target.getPixel32(0, 0), 0u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 3; x < 5; ++x) EXPECT_EQ(target.getPixel32(x, y), kYellow) << x << "," << y;
    }
    EXPECT_EQ(target.getPixel32(5, 0), 0u);
}

TEST(BMFontDraw, StartsThePenWhereAsked) {
    BMFont font = fixtureFont();
    platform::BitmapData target(10, 10, true);
    font.drawString(target, 4, 3, "A");
    EXPECT_EQ(target.getPixel32(5, 5), kRed);
    EXPECT_EQ(target.getPixel32(6, 5), kGreen);
}

TEST(BMFontDraw, BlendsSourceOverTheTarget) {
    BMFont font = fixtureFont();
    platform::BitmapData target(4, 4, true, kBlue);
    font.drawString(target, 0, 0, "A");
    // The result is 255 * 128 / 255 = 128 for red, while blue stays 255 because both colours have
    // it full. The tolerances leave room for rounding.
    std::uint32_t blended = target.getPixel32(1, 3);  // half-white over blue
    EXPECT_EQ(blended >> 24, 0xFFu);
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(int(blended & 0xFF), 255, 1);
    EXPECT_EQ(target.getPixel32(2, 3), kBlue);  // the glyph's transparent pixel
    EXPECT_EQ(target.getPixel32(1, 2), kRed);
}

struct ClipCase {
    const char* what;
    // This is the pen position, not the glyph's corner; A's offsets of 1 and 2 are still added to
    // it.
    int startX, startY;
    int x, y;  // a target pixel
    std::uint32_t expected;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.what;
}

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, DropsPixelsOutsideTheTargetAndKeepsTheRestInPlace) {
    BMFont font = fixtureFont();
    platform::BitmapData target(3, 3, true);
    font.drawString(target, GetParam().startX, GetParam().startY, "A");
    EXPECT_EQ(target.getPixel32(GetParam().x, GetParam().y), GetParam().expected)
        << GetParam().what;
}

// Starting at (-2, -2) puts A's corner at (-1, 0), so red falls outside and green lands on (0, 0).
// Starting at (1, -2) puts it at (2, 0), where green is lost but the half-white pixel of the next
// row must still arrive at (2, 1). Over the empty target, half-white keeps its exact value.
INSTANTIATE_TEST_SUITE_P(
    Edges, ClipTest,
    testing::Values(ClipCase{"left edge cuts the red column", -2, -2, 0, 0, kGreen},
                    ClipCase{"right edge cuts the green column", 1, -2, 2, 0, kRed},
                    ClipCase{"right edge keeps the row below", 1, -2, 2, 1, kHalfWhite},
                    ClipCase{"top edge cuts the first row", 0, -3, 1, 0, kHalfWhite},
                    ClipCase{"bottom right corner", 1, 0, 2, 2, kRed},
                    ClipCase{"beyond the right edge draws nothing", 5, 0, 2, 2, 0u}));

}  // namespace
