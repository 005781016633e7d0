/*
 * Writes small content folders to disk, loads them and checks what comes out: clips with their
 * pages and children, vector art, sounds, bitmap fonts and the stage. The fixture owns an authored
 * and a generated folder, the libraries that loading fills, one report and the captured log. A
 * test writes its files first, then loads, often verifies the names used between clips, and only
 * then creates objects from the library. The last suite adds one fault at a time to good content
 * and expects exactly one problem.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/content/ContentLoader.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/graphics/BitmapData.h"
#include "platform/sound/WavEncoding.h"
#include "support/ScratchFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A red disc of radius r around the viewBox origin.
std::string disc(const std::string& rootAttributes, double r = 10) {
    // The caller supplies the viewBox. With the default radius of 10, a 10x10 box around the
    // origin is filled to its corners, which are only about 7 away.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + "><circle r=\"" +
           std::to_string(r) + "\" fill=\"#ff0000\"/></svg>";
}

// A short silent 16-bit mono WAV.
std::string silentWav() {
    // 441 samples at 44100 Hz last 10 ms.
    return encodePcm16Wav(44100, 1, std::vector<std::int16_t>(441, 0));
}

// Puts one problem on each line, so a failed assertion shows all that the report holds.
std::string problemsText(const ContentReport& report) {
    std::string text;
    for (const auto& p : report.problems())
        text += p.file + ": " + p.name + ": " + p.message + "\n";
    return text;
}

// Every test gets fresh folders, libraries and report, so nothing loaded by one test is seen by
// another.
class ContentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        // Empty lists, so a test writes only the files it is about; writing the same name again
        // replaces them.
        write("sounds.json", "{}");
        write("fonts.json", "{}");
    }
    void TearDown() override { setLogSink({}); }

    // Makes the folders on the way. Binary mode keeps the bytes as given, and the temporary stream
    // closes at the end of the statement, so the file is complete before the loader reads it.
    void write(const std::string& relative, const std::string& text, bool inGenerated = false) {
        fs::path path = (inGenerated ? generated : root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Searches the authored folder before the generated one. The loader is kept in the fixture and
    // returned, so a test can go on to verify() or clipClasses() with what it has read.
    ContentLoader& loadAll() {
        loader = std::make_unique<ContentLoader>(ContentSearchPath({root, generated}));
        loader->load(library, sounds, resources, report);
        return *loader;
    }

    // Gives null when the parent is no container, has no child of that name now, or has one of
    // another type, so it serves for checks of absence too. The pointer owns nothing; the caller
    // keeps the parent alive.
    template <class T = DisplayObject>
    T* child(const std::shared_ptr<DisplayObject>& parent, const std::string& name) {
        auto* container = dynamic_cast<DisplayObjectContainer*>(parent.get());
        return container ? dynamic_cast<T*>(container->getChildByName(name)) : nullptr;
    }

    ScratchFolder rootFolder;
    ScratchFolder generatedFolder;
    // Both paths are read from the folders above while the members are initialised, so they have
    // to stay declared after them.
    fs::path root = rootFolder.path();
    fs::path generated = generatedFolder.path();
    std::vector<std::string> logLines;
    std::unique_ptr<ContentLoader> loader;
    Library library;
    SoundLibrary sounds;
    ContentResources resources;
    ContentReport report;
};

// A pair in "pages" is a range with both ends included and a single number is one page: frame
// lives on pages 1 and 2, marker on 2 and 3, badge on 3 alone.
TEST_F(ContentLoaderTest, ChildrenSpanningPagesKeepTheirInstanceAndTheRestAreMadeAfresh) {
    write("art/t/box.svg", disc("viewBox=\"-5 -5 10 10\""));
    write("clips/Board.json", R"({"class": "Board", "pages": 3, "children": [
        {"name": "frame", "class": "t/box", "pages": [1, 2]},
        {"name": "marker", "class": "t/box", "pages": [2, 3], "x": 5},
        {"name": "badge", "class": "t/box", "pages": 3}]})");
    loadAll().verify(library, report);
    ASSERT_TRUE(report.ok()) << problemsText(report);

    auto board = library.createAs<Clip>("Board");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->totalPages(), 3);
    auto* frame = child(board, "frame");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(child(board, "marker"));
    board->gotoAndStop(2);
    // Compares pointers: the same object must stay across the page change, not an equal new one,
    // or anything set on it by code would be lost.
    EXPECT_EQ(child(board, "frame"), frame);
    auto* marker = child(board, "marker");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->x(), 5);
    board->gotoAndStop(3);
    EXPECT_FALSE(child(board, "frame"));
    // The marker entered on page 2 and is carried on although frame leaves and badge arrives
    // beside it.
    EXPECT_EQ(child(board, "marker"), marker);
    EXPECT_TRUE(child(board, "badge"));
    EXPECT_EQ(marker->className(), "t/box");
}

TEST_F(ContentLoaderTest, KeysMoveTheInstanceAndKeepTheFieldsTheyDoNotName) {
    write("art/t/box.svg", disc("viewBox=\"-5 -5 10 10\""));
    write("clips/Slide.json", R"({"class": "Slide", "pages": 2, "children": [
        {"name": "box", "class": "t/box", "x": 10, "y": 20, "scale": 2, "rotation": 90,
         "alpha": 0.5, "keys": {"2": {"x": 50, "visible": false}}}]})");
    loadAll();
    ASSERT_TRUE(report.ok()) << problemsText(report);
    auto slide = library.createAs<Clip>("Slide");
    auto* box = child(slide, "box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x(), 10);
    EXPECT_TRUE(box->visible());
    // The key for page 2 names only x and visible. The other values must come through from the
    // child's own fields, and box must still be the instance fetched on page 1.
    slide->gotoAndStop(2);
    EXPECT_EQ(box->x(), 50);
    EXPECT_EQ(box->y(), 20);
    // The single "scale" field sets both axes.
    EXPECT_EQ(box->scaleX(), 2);
    EXPECT_EQ(box->scaleY(), 2);
    EXPECT_EQ(box->rotation(), 90);
    EXPECT_EQ(box->alpha(), 0.5);
    EXPECT_FALSE(box->visible());
}

TEST_F(ContentLoaderTest, MasksAndTouchFieldsApplyToTheInstance) {
    write("art/t/box.svg", disc("viewBox=\"-5 -5 10 10\""));
    // The mask is named before its sibling appears in the list, so the name has to be resolved
    // whatever the order of the children.
    write("clips/Window.json", R"({"class": "Window", "children": [
        {"name": "view", "class": "t/box", "mask": "hole", "mouseEnabled": false},
        {"name": "hole", "class": "t/box"}]})");
    loadAll();
    ASSERT_TRUE(report.ok()) << problemsText(report);
    auto window = library.createAs<Clip>("Window");
    auto* view = child(window, "view");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mask(), child(window, "hole"));
    EXPECT_FALSE(view->mouseEnabled());
}

// Spin plays by itself and does not loop. Placed as "still" it gets a page and a stop of its own;
// placed as "free" it names neither and follows its class.
TEST_F(ContentLoaderTest, NestedClipsStartOnTheirPageAndPlayAsPlaced) {
    write("art/t/box.svg", disc("viewBox=\"-5 -5 10 10\""));
    write("clips/Spin.json",
          R"({"class": "Spin", "pages": 4, "autoPlay": true, "loop": false,
              "children": [{"class": "t/box"}]})");
    write("clips/Holder.json", R"({"class": "Holder", "children": [
        {"name": "still", "class": "Spin", "page": 3, "playing": false},
        {"name": "free", "class": "Spin"}]})");
    loadAll().verify(library, report);
    ASSERT_TRUE(report.ok()) << problemsText(report);
    auto holder = library.createAs<Clip>("Holder");
    auto* still = child<Clip>(holder, "still");
    auto* free = child<Clip>(holder, "free");
    ASSERT_TRUE(still && free);
    EXPECT_EQ(still->currentPage(), 3);
    EXPECT_FALSE(still->isPlaying());
    EXPECT_TRUE(free->isPlaying());
    // Looping was not mentioned where the clip was placed, so it comes from Spin's definition.
    EXPECT_FALSE(free->loops());
}

TEST_F(ContentLoaderTest, TextChildrenAreTextFieldsWithTheirFormatAndBox) {
    write("clips/Chest.json", R"({"class": "Chest", "pages": 2, "children": [
        {"name": "lblTime", "pages": [2, 2], "x": 20, "y": 96,
         "text": {"value": "59:59", "size": 26, "color": "#80FFEE00", "bold": true,
                  "align": "center", "width": 120, "height": 36, "font": "DejaVu Serif"}},
        {"name": "lblPlain", "text": {"value": "hi", "color": "#00FF00"}}]})");
    loadAll().verify(library, report);
    ASSERT_TRUE(report.ok()) << problemsText(report);
    auto chest = library.createAs<Clip>("Chest");
    // The range [2, 2] is page 2 alone, so the field is missing on the first page.
    EXPECT_FALSE(child(chest, "lblTime"));
    chest->gotoAndStop(2);
    auto* time = child<TextField>(chest, "lblTime");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), "59:59");
    EXPECT_EQ(time->format().size, 26);
    // Eight digits are read as alpha, red, green, blue; the six digits of lblPlain below leave out
    // alpha and get ff.
    EXPECT_EQ(time->format().color, 0x80ffee00u);
    EXPECT_TRUE(time->format().bold);
    EXPECT_EQ(time->format().align, TextField::Align::Center);
    EXPECT_EQ(time->format().family, "DejaVu Serif");
    EXPECT_EQ(time->x(), 20);
    EXPECT_EQ(time->width(), 120);
    EXPECT_EQ(time->height(), 36);
    auto* plain = child<TextField>(chest, "lblPlain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->format().color, 0xff00ff00u);
    // Without an "align" field the text goes to the left.
    EXPECT_EQ(plain->format().align, TextField::Align::Left);
}

TEST_F(ContentLoaderTest, PageArtShowsOneSymbolAPage) {
    for (int i = 1; i <= 3; ++i) {
        // The art is 10, 20 and 30 wide, so the width alone tells which symbol a page shows.
        write("art/coin/f" + std::to_string(i) + ".svg",
              disc("viewBox=\"0 0 " + std::to_string(10 * i) + " 10\""));
    }
    write("clips/Coin.json", R"({"class": "Coin", "pages": 3, "autoPlay": true, "children": [
        {"name": "face", "pageArt": ["coin/f1", "coin/f2", "coin/f3"]}]})");
    loadAll().verify(library, report);
    ASSERT_TRUE(report.ok()) << problemsText(report);
    auto coin = library.createAs<Clip>("Coin");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->isPlaying());
    for (int page = 1; page <= 3; ++page) {
        coin->gotoAndStop(page);
        // One child on every page means that the symbol of the page before was taken away, not
        // covered.
        ASSERT_EQ(coin->numChildren(), 1);
        EXPECT_EQ(coin->getChildAt(0)->className(), "coin/f" + std::to_string(page));
        // The name belongs to the child's place in the clip, so it stays while the class name
        // follows the art.
        EXPECT_EQ(coin->getChildAt(0)->name(), "face");
        EXPECT_EQ(coin->width(), 10 * page);
    }
}

// One way of writing the root element's size and viewBox, with the bounds it should give. The
// label becomes part of the test's name, so it must be unique and made of letters and digits.
struct Registration {
    std::string label;
    std::string rootAttributes;
    Rect bounds;
    // Stage points, with the symbol drawn at (50, 50), inside and outside the disc.
    Point inside, outside;
};

// GoogleTest finds this by argument type and prints the attributes instead of the struct's raw
// bytes.
void PrintTo(const Registration& c, std::ostream* out) {
    *out << c.rootAttributes;
}

class ArtRegistrationTest : public ContentLoaderTest,
                            public ::testing::WithParamInterface<Registration> {};

TEST_P(ArtRegistrationTest, TheViewBoxOriginIsTheRegistrationPoint) {
    const auto& c = GetParam();
    write("art/t/disc.svg", disc(c.rootAttributes));
    loadAll();
    ASSERT_TRUE(report.ok()) << problemsText(report);
    auto art = library.artNamed("t/disc");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->bounds(), c.bounds);
    auto shape = library.create("t/disc");
    BitmapData picture(100, 100, true);
    // Moves the symbol's origin to (50, 50), so art on its negative side falls inside the picture
    // too.
    picture.draw(*shape, Matrix::translation(50, 50));
    // The shift leaves only alpha. Inside, a little less than full is accepted; outside, the pixel
    // must be untouched.
    EXPECT_GT(picture.getPixel32(int(c.inside.x), int(c.inside.y)) >> 24, 0xf0u);
    EXPECT_EQ(picture.getPixel32(int(c.outside.x), int(c.outside.y)) >> 24, 0u);
}

// The probes follow from the radius of 10. In TopLeft, (47, 47) is about 4 from the centre, within
// the disc but cut off by the viewBox. In ScaledUp, 96 / 48 doubles the radius to 20, so (65, 50)
// at distance 15 is covered and (50, 72) at 22 is not. In Offset, (56, 56) is about 8.5 from the
// origin and past the box's start at 5, while (45, 50) lies left of the box.
INSTANTIATE_TEST_SUITE_P(
    ViewBoxes, ArtRegistrationTest,
    ::testing::Values(
        // Centred: the disc lies around the symbol's position.
        Registration{
            "Centred", "viewBox=\"-24 -24 48 48\"", {-24, -24, 48, 48}, {50, 50}, {50, 63}},
        // Top-left origin: only the quarter of the disc inside the box shows.
        Registration{"TopLeft", "viewBox=\"0 0 40 20\"", {0, 0, 40, 20}, {53, 53}, {47, 47}},
        // An absolute size twice the viewBox scales the art about the origin.
        Registration{"ScaledUp",
                     "width=\"96\" height=\"96px\" viewBox=\"-24 -24 48 48\"",
                     {-48, -48, 96, 96},
                     {65, 50},
                     {50, 72}},
        // A viewBox that starts away from 0 puts the origin outside the art.
        Registration{"Offset", "viewBox='5 5 40 20'", {5, 5, 40, 20}, {56, 56}, {45, 50}}),
    [](const ::testing::TestParamInfo<Registration>& test) { return test.param.label; });

TEST_F(ContentLoaderTest, SoundsAndFontsAreFoundInTheGeneratedFolderToo) {
    // One sound lies in each folder although a single authored list names both.
    write("sounds.json", R"({"snd_coin": "sounds/coin.wav", "snd_die": "sounds/die.wav"})");
    write("sounds/coin.wav", silentWav(), true);
    write("sounds/die.wav", silentWav());
    write("fonts.json", R"({"Bada34_white": {"data": "fonts/b.fnt", "sheet": "fonts/b.png"}})");
    write("fonts/b.fnt", "info face=\"Bada\" size=34\n", true);
    fs::create_directories(generated / "fonts");
    BitmapData sheet(4, 2, true);
    sheet.setPixel32(3, 1, 0xff112233);
    ASSERT_TRUE(sheet.writePng((generated / "fonts/b.png").string()));
    loadAll();
    ASSERT_TRUE(report.ok()) << problemsText(report);

    EXPECT_TRUE(sounds.has("snd_coin"));
    EXPECT_TRUE(sounds.has("snd_die"));
    // The font's key in fonts.json is appended to a fixed prefix, one for the descriptor's bytes
    // and another for the sheet.
    EXPECT_EQ(resources.bytes("ZPBitmapFonts_fontData_Bada34_white"),
              "info face=\"Bada\" size=34\n");
    auto bitmap = resources.bitmap("ZPBitmapFonts_fontSheet_Bada34_white");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 4);
    EXPECT_EQ(bitmap->getPixel32(3, 1), 0xff112233u);
    // A font that was not listed yields nothing, and asking for it does no harm.
    EXPECT_FALSE(resources.bytes("ZPBitmapFonts_fontData_Bada92_blue"));
}

// A sheet of a finer density is read from its file when first asked for if the loader is told
// so, and at once otherwise: what lies in the file at the time of asking shows which.
TEST_F(ContentLoaderTest, AFinerSheetIsDecodedWhenFirstAskedForIfToldSo) {
    // Both fonts share a descriptor; only F_2x has a density above 1, so only its sheet is
    // affected by the setting.
    write("fonts.json", R"({"F": {"data": "fonts/f.fnt", "sheet": "fonts/f.png"},
                            "F_2x": {"data": "fonts/f.fnt", "sheet": "fonts/f2.png",
                                     "density": 2}})");
    write("fonts/f.fnt", "info size=1");
    ASSERT_TRUE(BitmapData(2, 2, true).writePng((root / "fonts/f.png").string()));
    const auto sheet = [this](std::uint32_t colour) {
        BitmapData picture(2, 2, true, colour);
        ASSERT_TRUE(picture.writePng((root / "fonts/f2.png").string()));
    };
    // Gives 0 when there is no bitmap, which differs from each of the three colours written below.
    const auto pixelAsked = [this] {
        auto bitmap = resources.bitmap("ZPBitmapFonts_fontSheet_F_2x");
        return bitmap ? bitmap->getPixel32(0, 0) : 0u;
    };
    // The file is blue while loading, green before the first request and red after it. Reading at
    // once must show blue both times, reading later green both times.
    for (bool later : {false, true}) {
        // Starts each pass empty, so the second cannot be answered with the sheet that the first
        // one loaded.
        resources = ContentResources();
        sheet(0xff0000ff);
        ContentLoader fonts(ContentSearchPath({root, generated}));
        fonts.setDecodeFinerSheetsLater(later);
        fonts.loadFonts(resources, report);
        ASSERT_TRUE(report.ok()) << problemsText(report);
        sheet(0xff00ff00);
        EXPECT_EQ(pixelAsked(), later ? 0xff00ff00u : 0xff0000ffu) << "later " << later;
        // Decoded once: a later change of the file is not seen.
        sheet(0xffff0000);
        EXPECT_EQ(pixelAsked(), later ? 0xff00ff00u : 0xff0000ffu) << "later " << later;
        // The sheet of density 1 is always read at once.
        EXPECT_TRUE(resources.bitmap("ZPBitmapFonts_fontSheet_F"));
    }
    // A finer sheet left for later that is no picture is nothing when asked for.
    write("fonts/f2.png", "not a png");
    resources = ContentResources();
    ContentLoader fonts(ContentSearchPath({root, generated}));
    fonts.setDecodeFinerSheetsLater(true);
    fonts.loadFonts(resources, report);
    // The bad sheet has not been opened yet, so loading finds nothing to report.
    EXPECT_TRUE(report.ok()) << problemsText(report);
    EXPECT_FALSE(resources.bitmap("ZPBitmapFonts_fontSheet_F_2x"));
}

TEST_F(ContentLoaderTest, TheAuthoredFolderHidesTheSameFileOfLaterFolders) {
    write("art/t/dot.svg", disc("viewBox=\"-5 -5 10 10\""));
    write("art/t/dot.svg", disc("viewBox=\"-50 -50 100 100\""), true);
    write("art/t/extra.svg", disc("viewBox=\"0 0 7 7\""), true);
    loadAll();
    ASSERT_TRUE(report.ok()) << problemsText(report);
    // The 10x10 bounds are those of the authored file; the generated one of the same name would
    // give 100x100.
    EXPECT_EQ(library.artNamed("t/dot")->bounds(), (Rect{-5, -5, 10, 10}));
    // Hiding goes file by file: art that exists only in the generated folder is still found beside
    // the authored art.
    EXPECT_TRUE(library.artNamed("t/extra"));
}

TEST_F(ContentLoaderTest, TheStageShowsTheRootClipAtTheAuthoredFrameRate) {
    write("stage.json", R"({"width": 800, "height": 480, "frameRate": 30, "root": "Main"})");
    write("art/t/box.svg", disc("viewBox=\"-5 -5 10 10\""));
    write("clips/Main.json",
          R"({"class": "Main", "children": [{"name": "hero", "class": "t/box"}]})");
    loader = std::make_unique<ContentLoader>(ContentSearchPath({root, generated}));
    // The stage's settings can be read before any content is loaded; buildStage further down needs
    // the filled library to make the root clip.
    StageSettings settings = loader->readStage(report);
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 480);
    EXPECT_EQ(settings.frameRate, 30);
    EXPECT_EQ(settings.rootClass, "Main");
    loader->load(library, sounds, resources, report);
    // Made with 60 on purpose, so the 30 checked below can only come from buildStage applying the
    // settings.
    Stage stage(settings.width, settings.height, 60);
    ASSERT_TRUE(loader->buildStage(settings, library, stage, report));
    EXPECT_EQ(stage.root()->className(), "Main");
    EXPECT_TRUE(stage.root()->getChildByName("hero"));
    EXPECT_EQ(stage.frameRate(), 30);
    // Art such as t/box is not counted here; only classes defined in clip files are listed.
    ASSERT_EQ(loader->clipClasses().size(), 1u);
    EXPECT_EQ(loader->clipClasses()[0].name, "Main");
}

TEST_F(ContentLoaderTest, NamesBoundByCodeLaterPassTheCheck) {
    write("clips/Hud.json",
          R"({"class": "Hud", "children": [{"name": "score", "class": "GameText"}]})");
    // GameText is neither art nor a clip file, so the check complains until code binds the name.
    loadAll().verify(library, report);
    ASSERT_EQ(report.problems().size(), 1u);
    // A problem with a child is named by its class, a dot and the child's name.
    EXPECT_EQ(report.problems()[0].name, "Hud.score");

    // A report of its own, so the problem already recorded in the fixture's one does not count.
    ContentReport afterBinding;
    // Binding needs no new load: the clip looks the name up in the library when it is created.
    library.bind<TextField>("GameText");
    loader->verify(library, afterBinding);
    EXPECT_TRUE(afterBinding.ok());
    auto hud = library.createAs<Clip>("Hud");
    EXPECT_TRUE(child<TextField>(hud, "score"));
}

// One fault in otherwise good content: reported once with its file and name, and the rest loads.
struct Fault {
    // Becomes the test's name as well, so it must be unique and without spaces or punctuation.
    std::string label;
    // Relative paths with their text, written after the good content; an entry such as sounds.json
    // therefore replaces the good one.
    std::vector<std::pair<std::string, std::string>> files;
    // A listed file that is not found is blamed on the list, such as sounds.json, while one that
    // is found but unreadable is blamed itself.
    std::string file;  // the end of the reported file
    // Compared exactly. It is empty where the fault leaves no name to give, as with malformed
    // JSON.
    std::string name;
    std::string message;  // part of the reported message
    // False when the fault takes the whole sound list with it, so the good sound cannot be known
    // either.
    bool soundsLoad = true;
};

void PrintTo(const Fault& c, std::ostream* out) {
    *out << c.label;
}

class ContentFaultTest : public ContentLoaderTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ContentFaultTest, IsReportedOnceWithFileAndNameAndTheRestLoads) {
    const auto& fault = GetParam();
    write("stage.json", R"({"width": 320, "height": 200, "frameRate": 60, "root": "Stage"})");
    write("clips/Stage.json", R"({"class": "Stage", "pages": 3, "children": [
        {"name": "pic", "class": "t/good"}, {"name": "later", "class": "t/good", "pages": 3}]})");
    write("art/t/good.svg", disc("viewBox=\"-5 -5 10 10\""));
    write("sounds.json", R"({"snd_good": "sounds/good.wav"})");
    write("sounds/good.wav", silentWav());
    // Has to come after the good files, or they would overwrite a faulty file of the same name.
    for (const auto& [relative, text] : fault.files) write(relative, text);

    // Every phase from reading the stage to building it adds to the same report. One problem at
    // the end thus also shows that no later phase repeats or follows up the first one.
    loader = std::make_unique<ContentLoader>(ContentSearchPath({root, generated}));
    StageSettings settings = loader->readStage(report);
    loader->load(library, sounds, resources, report);
    loader->verify(library, report);
    Stage stage(settings.width, settings.height, settings.frameRate);
    loader->buildStage(settings, library, stage, report);

    ASSERT_EQ(report.problems().size(), 1u) << problemsText(report);
    const auto& problem = report.problems()[0];
    // Only the end is compared, as the path may carry the scratch folder in front.
    EXPECT_TRUE(problem.file.ends_with(fault.file)) << problem.file;
    EXPECT_EQ(problem.name, fault.name);
    EXPECT_NE(problem.message.find(fault.message), std::string::npos) << problem.message;
    // Each problem is logged once too, in a line that holds both the file and the name. An empty
    // name is found in any line, so it passes here.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(fault.file), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(fault.name), std::string::npos) << logLines[0];

    // What is not at fault still loads, and every class can be created.
    EXPECT_EQ(sounds.has("snd_good"), fault.soundsLoad);
    // Faulty clips that are still listed are included: a bad child must not keep its class from
    // being created.
    for (const auto& clip : loader->clipClasses()) EXPECT_TRUE(library.create(clip.name));
    // With a faulty stage file the root need not be Stage, so the checks of the root end here.
    if (fault.file == "stage.json") return;
    EXPECT_EQ(stage.root()->className(), "Stage");
    EXPECT_TRUE(stage.root()->getChildByName("pic"));
}

// An opening tag that is valid by itself; the case that uses it spoils the XML with a circle that
// is never closed.
const std::string kSvgStart = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 9 9\">";

// Each row breaks one rule. PageOutOfRange asks for pages 2 to 5 of 3. In
// KeyOutsideTheChildsPages, page 3 exists in the class, but the child lives only on page 1.
// ClassInsideItself goes from Bad to Inner and back, and the blame falls on the child that closes
// the circle. ClassDefinedTwice blames ZCopy.json, which relies on Stage.json being taken first.
// Some font rows also lack the sheet file, yet only the fault named is to be reported.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentFaultTest,
    ::testing::Values(
        Fault{"UnknownName",
              {{"clips/Bad.json",
                R"({"class": "Bad", "children": [{"name": "ghost", "class": "Nowhere"}]})"}},
              "clips/Bad.json",
              "Bad.ghost",
              "unknown class or art name Nowhere"},
        Fault{"UnknownPageArt",
              {{"clips/Bad.json", R"({"class": "Bad", "pages": 2,
                  "children": [{"pageArt": ["t/good", "t/none"]}]})"}},
              "clips/Bad.json",
              "Bad",
              "t/none"},
        Fault{"PageOutOfRange",
              {{"clips/Bad.json", R"({"class": "Bad", "pages": 3,
                  "children": [{"name": "late", "class": "t/good", "pages": [2, 5]}]})"}},
              "clips/Bad.json",
              "Bad.late",
              "pages 2-5 out of the class's 3 pages"},
        Fault{"KeyOutsideTheChildsPages",
              {{"clips/Bad.json", R"({"class": "Bad", "pages": 3, "children": [
                  {"name": "k", "class": "t/good", "pages": 1, "keys": {"3": {"x": 1}}}]})"}},
              "clips/Bad.json",
              "Bad.k",
              "key for page 3 outside"},
        Fault{"MaskOfNoSibling",
              {{"clips/Bad.json", R"({"class": "Bad",
                  "children": [{"name": "win", "class": "t/good", "mask": "nothing"}]})"}},
              "clips/Bad.json",
              "Bad.win",
              "mask nothing"},
        Fault{"MisspeltField",
              {{"clips/Bad.json", R"({"class": "Bad",
                  "children": [{"name": "c", "class": "t/good", "scalex": 2}]})"}},
              "clips/Bad.json",
              "Bad.c",
              "unknown field scalex"},
        Fault{"NumberAsText",
              {{"clips/Bad.json", R"({"class": "Bad",
                  "children": [{"name": "c", "class": "t/good", "x": "12"}]})"}},
              "clips/Bad.json",
              "Bad.c",
              "x is not a number"},
        Fault{"BadTextColour",
              {{"clips/Bad.json", R"({"class": "Bad",
                  "children": [{"name": "lbl", "text": {"value": "1", "color": "red"}}]})"}},
              "clips/Bad.json",
              "Bad.lbl",
              "color red"},
        Fault{"TwoKindsInOneChild",
              {{"clips/Bad.json", R"({"class": "Bad",
                  "children": [{"name": "c", "class": "t/good", "text": {"value": "1"}}]})"}},
              "clips/Bad.json",
              "Bad.c",
              "exactly one of"},
        Fault{"ClassInsideItself",
              {{"clips/Bad.json", R"({"class": "Bad",
                  "children": [{"name": "inner", "class": "Inner"}]})"},
               {"clips/Inner.json", R"({"class": "Inner",
                  "children": [{"name": "outer", "class": "Bad"}]})"}},
              "clips/Inner.json",
              "Inner.outer",
              "loop"},
        Fault{"ClassDefinedTwice",
              {{"clips/ZCopy.json", R"({"class": "Stage"})"}},
              "clips/ZCopy.json",
              "Stage",
              "second time"},
        Fault{"MalformedClipJson",
              {{"clips/Bad.json", R"({"class": "Bad", "children": [)"}},
              "clips/Bad.json",
              "",
              "malformed JSON"},
        Fault{"ClipWithoutClass",
              {{"clips/Bad.json", R"({"pages": 2})"}},
              "clips/Bad.json",
              "",
              "class names no library name"},
        Fault{"BrokenSvg",
              {{"art/t/broken.svg", kSvgStart + "<circle r=\"3\"></svg>"}},
              "art/t/broken.svg",
              "t/broken",
              "broken SVG"},
        Fault{"SvgWithoutSize",
              {{"art/t/sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"}},
              "art/t/sizeless.svg",
              "t/sizeless",
              "broken SVG"},
        Fault{"UnreadableSound",
              {{"sounds.json", R"({"snd_good": "sounds/good.wav", "snd_bad": "sounds/bad.wav"})"},
               {"sounds/bad.wav", "RIFF but not really a sound"}},
              "sounds/bad.wav",
              "snd_bad",
              "unreadable sound"},
        Fault{
            "MissingSoundFile",
            {{"sounds.json", R"({"snd_good": "sounds/good.wav", "snd_gone": "sounds/gone.wav"})"}},
            "sounds.json",
            "snd_gone",
            "sounds/gone.wav not found"},
        Fault{"MalformedSoundsJson",
              {{"sounds.json", "{\"snd_good\": \"sounds/good.wav\",}"}},
              "sounds.json",
              "",
              "malformed JSON",
              false},
        Fault{"FontSheetNotAPicture",
              {{"fonts.json", R"({"F": {"data": "fonts/f.fnt", "sheet": "fonts/f.png"}})"},
               {"fonts/f.fnt", "info size=1"},
               {"fonts/f.png", "not a png"}},
              "fonts/f.png",
              "F",
              "unreadable glyph sheet"},
        Fault{"FontDensityNotWhole",
              {{"fonts.json",
                R"({"F": {"data": "fonts/f.fnt", "sheet": "fonts/f.png", "density": 1.5}})"},
               {"fonts/f.fnt", "info size=1"}},
              "fonts.json",
              "F",
              "density is not a whole number from 1"},
        Fault{"FontWithoutDescriptor",
              {{"fonts.json", R"({"F": {"data": "fonts/none.fnt", "sheet": "fonts/f.png"}})"}},
              "fonts.json",
              "F",
              "fonts/none.fnt not found"},
        Fault{"MalformedStageJson",
              {{"stage.json", R"({"width": 320 "height": 200})"}},
              "stage.json",
              "",
              "malformed JSON"},
        Fault{"RootOfNoClass",
              {{"stage.json", R"({"root": "Missing"})"}},
              "stage.json",
              "Missing",
              "not a clip class"}),
    [](const ::testing::TestParamInfo<Fault>& test) { return test.param.label; });

}  // namespace
