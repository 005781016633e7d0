/*
 * Plays whole runs of the game on a stage without a player and judges them by the pixels that come
 * out. PictureRun owns the stage and the camera: start() sets the theme, initialises the game and
 * waits out the countdown, then play() or fallToDeath() brings the run to the moment a test wants.
 * From there the tests either compare whole pictures by region, or ask the camera which pixels a
 * single piece draws and check their number, area and colour. The limits are loose shares and
 * rectangles, so small changes in the art pass while missing, misplaced or wrongly coloured pieces
 * fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/ZPGameEvents.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"
#include "platform/display/Clip.h"
#include "platform/graphics/BitmapData.h"
#include "support/RunPictures.h"
#include "support/RunStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

using Theme = ZPThemeManager;
using platform::BitmapData;
using platform::DisplayObject;
using platform::Rect;

// Rectangles here are x, y, width, height in stage pixels, with y growing downwards.
constexpr Rect kStage{0, 0, 1136, 640};
// High in the sky, just below the top bar: only the fixed background is drawn there, clouds and
// enemies aside.
constexpr Rect kSkyBand{0, 76, 1136, 20};
// The authored panels of the overlays and of the end-of-game page, on stage.
constexpr Rect kPausePanel{368, 110, 400, 430};
// Besides bounding the overlay's children, the size sets how much the panel must fill: 0.8 * 460 *
// 470, so more than 172,960 drawn pixels.
constexpr Rect kContinuePanel{338, 96, 460, 470};
constexpr Rect kScorePanel{321, 74, 468, 424};
// The world left of the pause panel.
constexpr Rect kWorldLeftOfPanel{0, 100, 330, 500};

constexpr std::uint32_t kTextBlue = 0x203A92;
constexpr std::uint32_t kTextWhite = 0xFFFFFF;

// What a picture of one theme must show. The theme value goes to start() and is also what
// nearestSky() must return for that picture.
struct ThemeLook {
    int theme;
    const char* name;
    // The fixed background's colour at the sky band.
    std::uint32_t sky;
    // The colour of the game's own texts in the theme.
    std::uint32_t text;
};

// The order matters within this file: the theme test stores one picture per entry, so the same
// index names a picture and its theme in the failure text.
const std::array<ThemeLook, 4> kThemes{{
    {Theme::ZP_THEME_DEFAULT, "default", 0x71C4F7, kTextBlue},
    {Theme::ZP_THEME_SEA, "sea", 0x169CB9, kTextWhite},
    {Theme::ZP_THEME_SPACE, "space", 0x0A082A, kTextWhite},
    {Theme::ZP_THEME_DESERT, "desert", 0xFFA252, kTextBlue},
}};

// Symbols and texts alternate, symbol first. checkPlayPicture() relies on this when it checks the
// text colour at the odd indices only, so a new counter must be added as such a pair.
const std::vector<std::string> kTopBar = {
    "ui_cup_symbol", "txt_score",    "ui_lives",           "txt_lives",          "ui_magnets",
    "txt_magnets",   "ui_bullets",   "txt_bullets",        "ui_charges",         "txt_charges",
    "ui_godmodes",   "txt_godmodes", "ui_coin_generators", "txt_coin_generators"};

// Shared edges count as inside. An empty rectangle within the outer one passes too, which is why
// callers also check that enough pixels were drawn.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.width)) + " x " + std::to_string(int(r.height));
}

// No two of the drawn pieces overlap; `names` label them in the failure.
template <class Names>
void expectApart(const std::vector<DrawnPixels>& drawn, const Names& names) {
    // Starting b after a compares each pair once and never a piece with itself. The test is on
    // bounding areas, so two pieces may fail without sharing a drawn pixel. Both lists must be in
    // the same order, as the index picks the label.
    for (std::size_t a = 0; a < drawn.size(); ++a) {
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            EXPECT_FALSE(drawn[a].area.intersects(drawn[b].area))
                << names[a] << " " << describe(drawn[a].area) << " runs into " << names[b] << " "
                << describe(drawn[b].area);
        }
    }
}

// The named children of `parent` as drawn: each shows more than `minPixels` and lies inside
// `panel`, and no two overlap.
void expectLaidOutInside(StageCamera& camera, const platform::Clip& parent,
                         const std::vector<const char*>& names, const Rect& panel, int minPixels) {
    // Filled in step with the names, so that expectApart() can label a piece by its index.
    std::vector<DrawnPixels> drawn;
    for (const char* name : names) {
        drawn.push_back(camera.drawnBy(parent.child<DisplayObject>(name)));
        EXPECT_GT(drawn.back().count, minPixels) << name;
        EXPECT_TRUE(inside(drawn.back().area, panel))
            << name << " at " << describe(drawn.back().area);
    }
    expectApart(drawn, names);
}

// Which theme's sky a colour is nearest to.
int nearestSky(Rgb colour) {
    // Starts from the first theme and moves on only for a strictly smaller distance, so a tie
    // keeps the earlier entry. The result is the theme's own value, not its index in kThemes.
    int best = 0;
    for (int i = 1; i < int(kThemes.size()); ++i) {
        if (squaredDistance(colour, rgbOf(kThemes[i].sky)) <
            squaredDistance(colour, rgbOf(kThemes[best].sky))) {
            best = i;
        }
    }
    return kThemes[best].theme;
}

// One run of the real game on its own stage, drawn as the program draws it.
class PictureRun {
public:
    PictureRun() : stage_(RunStage::Fonts::Content), camera_(stage_.runtime().stage()) {
        requireGameFonts(stage_.fonts());
    }

    bool ready() const { return stage_.ready(); }
    StageCamera& camera() { return camera_; }
    ZPGlobal& global() { return stage_.global(); }
    ZPGameVars& vars() { return stage_.vars(); }

    // The game as start-up leaves it, in a theme, through the countdown to "Go!!".
    bool start(int theme) {
        // The theme is chosen before initGame() builds the run, and a refused theme ends the start
        // at once. The three seconds cover the countdown; the return value tells whether play has
        // really begun by then.
        if (!Theme::getInstance().setThemeIndex(theme)) return false;
        stage_.initGame();
        ZPGameEvents::START();
        seconds(3);
        return global().playerIsPlaying;
    }

    void seconds(double s) { stage_.ms(s * 1000); }
    void frames(int count) { stage_.frames(count); }

    // Plays as a player would: holds and lets go to keep the hero at the safest height.
    void play(double s) {
        // Runs at 60 frames a second, so play(7) is at most 420 frames, with one hold or release
        // before each. It stops early when the hero dies and does not report it, so callers that
        // need a living hero must check playerIsPlaying. DOWN() is the press that lifts the hero,
        // hence its use when the hero's y is larger than the wanted one.
        auto* hero = piece<platform::Clip>("hero");
        const int frameCount = int(s * 60);
        for (int frame = 0; frame < frameCount && global().playerIsPlaying; ++frame) {
            if (hero->y() > safestHeight(*hero)) {
                ZPGameEvents::DOWN();
            } else {
                ZPGameEvents::UP();
            }
            frames(1);
        }
    }

    // The hero's height whose hit box is farthest from the enemies ahead (those of kind 2 rise,
    // so they reach above where they are) and that it can reach without meeting one; the
    // nearest to where it is among equals.
    double safestHeight(platform::Clip& hero) {
        // The offset from the hero's position to the top of its hit box lets the loop work out the
        // box at any height without moving the hero.
        const Rect box = hero.child<DisplayObject>("hit")->getBounds(hero.root());
        const double boxOffset = box.y - hero.y();
        // Each height's score is its room less a penalty for distance. The start value is far
        // below even a blocked height's score, so the first candidate always replaces it.
        double safest = hero.y(), best = -1e9;
        for (double y = ZPGameVars::maxLimitY; y <= 420; y += 10) {
            const double top = y + boxOffset, bottom = top + box.height;
            // The cap when no enemy matters. All heights then tie on room, and the distance
            // penalty alone picks the one nearest to the hero.
            double room = 1000;
            for (const auto& [enemy, rise] : enemiesWithRise()) {
                const Rect it = enemy->getBounds(hero.root());
                // Skips enemies more than 40 pixels behind the hit box or more than 300 ahead of
                // it.
                if (it.right() < box.x - 40 || it.x > box.right() + 300) continue;
                // The free gap on either side of the enemy; a negative value means the box is not
                // on that side. For an enemy from 200 to 240 with a rise of 150 and a candidate
                // box from 260 to 310, above is 20 and below is -260, so the room is 20. An
                // overlap gives 0.
                const double above = top - it.bottom(), below = it.y - rise - bottom;
                room = std::min(room, std::max({above, below, 0.0}));
                // No way through an enemy that is level with the hero.
                const double pathTop = std::min(top, box.y);
                // The path spans the box where it is now and where it would be. With the box at
                // 140 to 190 and a candidate at 300 to 350, it runs from 140 to 350, so a close
                // enemy at 200 to 240 blocks it although the candidate itself is clear.
                const double pathBottom = std::max(bottom, box.bottom());
                if (it.x < box.right() + 120 && pathTop < it.bottom() && it.y - rise < pathBottom) {
                    // A blocked height is marked down, not dropped: if every height is blocked,
                    // the one nearest to the hero still wins.
                    room = -1000;
                }
            }
            // A height 100 pixels away must offer more than 20 pixels of extra room to be worth
            // the move, which keeps the hero from chasing tiny gains.
            room -= 0.2 * std::abs(y - hero.y());
            if (room > best) {
                best = room;
                safest = y;
            }
        }
        return safest;
    }

    // Pairs each enemy with how far above its present top it may still reach: nothing for the
    // first list, 150 pixels for the second. The pointers own nothing, so use them before the next
    // frame can remove an item.
    std::vector<std::pair<DisplayObject*, double>> enemiesWithRise() {
        std::vector<std::pair<DisplayObject*, double>> found;
        for (auto* e : items(vars().listItemsEnemy1)) found.emplace_back(e, 0);
        for (auto* e : items(vars().listItemsEnemy2)) found.emplace_back(e, 150);
        return found;
    }
    std::vector<DisplayObject*> enemies() {
        std::vector<DisplayObject*> found = items(vars().listItemsEnemy1);
        for (auto* e : items(vars().listItemsEnemy2)) found.push_back(e);
        return found;
    }

    // Lets go until the hero has fallen out of the world; false when the run goes on.
    bool fallToDeath() {
        // One release is enough, since nothing presses again. The limit of 600 frames, ten seconds
        // of play, keeps a hero that does not die from hanging the test.
        ZPGameEvents::UP();
        for (int frame = 0; frame < 600 && global().playerIsPlaying; ++frame) frames(1);
        return !global().playerIsPlaying;
    }

    // The picture of this moment, written out under the name when pictures are asked for.
    std::shared_ptr<BitmapData> picture(const std::string& name) {
        // A failed write marks the test as failed but still returns the picture, so the checks
        // that follow can run.
        auto shot = camera_.shoot();
        EXPECT_TRUE(StageCamera::keep(*shot, name)) << "cannot write the picture " << name;
        return shot;
    }

    template <class T = DisplayObject>
    T* piece(const std::string& name) {
        // The pointer does not keep the piece alive; it is good only while the stage holds the
        // child. A null result means there is no such piece, and callers check for it where that
        // can happen.
        return stage_.child<T>(name).get();
    }
    // Missing pieces are left out silently. Callers that need all of them must compare the sizes.
    std::vector<DisplayObject*> pieces(const std::vector<std::string>& names) {
        std::vector<DisplayObject*> found;
        for (const auto& name : names) {
            if (auto* p = piece(name)) found.push_back(p);
        }
        return found;
    }
    static std::vector<DisplayObject*> items(const ZPGameVars::ItemList& list) {
        std::vector<DisplayObject*> found;
        for (const auto& item : list) found.push_back(item.get());
        return found;
    }

private:
    // Must stay declared before the camera: members are built in this order, and the camera is
    // made from this stage.
    RunStage stage_;
    StageCamera camera_;
};

class RunPictures : public testing::Test {};

// The run's own pieces must each show on screen and leave the others room: the controller low
// on the right, the top bar along the top with no piece over another, and the theme's text
// colour in the counters.
void checkPlayPicture(PictureRun& run, const ThemeLook& look) {
    // Puts the theme's name on every failure below. An ASSERT in this function leaves only the
    // function, not the test that called it.
    SCOPED_TRACE(look.name);
    StageCamera& camera = run.camera();

    const DrawnPixels controller = camera.drawnBy(run.piece("gameFingerprint"));
    EXPECT_GT(controller.count, 5000);
    // The right half of the stage, from y 300 to its bottom edge.
    EXPECT_TRUE(inside(controller.area, {568, 300, 568, 340})) << describe(controller.area);
    // Nothing that flies in is drawn over it.
    std::vector<DisplayObject*> flying = run.enemies();
    for (auto* item : PictureRun::items(run.vars().listItemsCoins)) flying.push_back(item);
    for (auto* item : PictureRun::items(run.vars().listItemsExplosions)) flying.push_back(item);
    EXPECT_EQ(camera.coveredPixels(*run.piece("gameFingerprint"), flying), 0)
        << "items are drawn over the controller";

    std::vector<DrawnPixels> bar;
    for (auto* piece : run.pieces(kTopBar)) {
        // With a colour given, the camera also counts the drawn pixels close to it, which the text
        // check below uses.
        bar.push_back(camera.drawnBy(piece, look.text));
        EXPECT_GT(bar.back().count, 50) << piece->name() << " does not show";
        EXPECT_TRUE(inside(bar.back().area, {0, 0, 1136, 96}))
            << piece->name() << " at " << describe(bar.back().area);
    }
    // pieces() drops what it cannot find, and one missing piece would shift all later labels and
    // odd indices. So the count must match before the bar is read by index.
    ASSERT_EQ(bar.size(), kTopBar.size());
    expectApart(bar, kTopBar);
    // The score's and the counters' texts, drawn in the theme's colour.
    for (std::size_t i = 1; i < kTopBar.size(); i += 2) {
        // A quarter is enough because not all of a text's pixels need be in its main colour. The
        // symbols are skipped, as their art has its own colours.
        EXPECT_GT(bar[i].nearColour, bar[i].count / 4)
            << kTopBar[i] << " is not in the colour " << std::hex << look.text;
    }

    const DrawnPixels pauseButton = camera.drawnBy(run.piece("btnPauseMenu"));
    EXPECT_GT(pauseButton.count, 500);
    EXPECT_TRUE(inside(pauseButton.area, {900, 0, 236, 110})) << describe(pauseButton.area);

    // Either kind of enemy will do; this fails only when both lists are empty.
    ASSERT_FALSE(run.vars().listItemsEnemy1.empty() && run.vars().listItemsEnemy2.empty());
    EXPECT_GT(camera.drawnBy(run.enemies()).count, 300) << "no enemy shows";

    ASSERT_FALSE(run.vars().listItemsCoins.empty());
    EXPECT_GT(camera.drawnBy(PictureRun::items(run.vars().listItemsCoins)).count, 300)
        << "no coin shows";

    // Holds because the caller sets off an explosion a few frames before it takes the picture.
    ASSERT_FALSE(run.vars().listItemsExplosions.empty());
    EXPECT_GT(camera.drawnBy(PictureRun::items(run.vars().listItemsExplosions)).count, 300)
        << "the explosion does not show";
}

TEST_F(RunPictures, EachThemeShowsItsOwnWorldAndTheRunsPieces) {
    std::vector<std::shared_ptr<BitmapData>> skies;
    for (const ThemeLook& look : kThemes) {
        // A new run for each theme, so nothing carries over from the one before.
        PictureRun run;
        ASSERT_TRUE(run.ready());
        ASSERT_TRUE(run.start(look.theme)) << look.name;
        // Past the first coin wave, which comes 6 s after "Go!!".
        run.play(7);
        ASSERT_TRUE(run.global().playerIsPlaying) << look.name << ": the hero died in play";
        ASSERT_FALSE(run.vars().listItemsEnemy1.empty()) << look.name;
        // Play steers clear of enemies and fires nothing, so an explosion is made by hand. Six
        // frames later it is part way through and can be checked in the picture.
        ZPGameInitializers::createEnemyExplosion(run.vars().listItemsEnemy1.front().get());
        run.frames(6);
        auto shot = run.picture(std::string("run_theme_") + look.name);

        // The mean over the band lets a passing cloud or enemy tint the result; the sky only has
        // to stay nearer to its own theme than to the other three.
        const Rgb sky = meanColour(*shot, kSkyBand);
        EXPECT_EQ(nearestSky(sky), look.theme)
            << look.name << ": the sky is " << sky.r << ", " << sky.g << ", " << sky.b;
        checkPlayPicture(run, look);
        skies.push_back(shot);
    }
    for (std::size_t a = 0; a < skies.size(); ++a) {
        for (std::size_t b = a + 1; b < skies.size(); ++b) {
            // Four themes give six pairs, and in each more than 80 % of the band must differ.
            EXPECT_GT(differingShare(*skies[a], *skies[b], kSkyBand), 0.8)
                << kThemes[a].name << " and " << kThemes[b].name << " share a sky";
        }
    }
}

TEST_F(RunPictures, PauseMenuCoversTheStoppedWorld) {
    PictureRun run;
    ASSERT_TRUE(run.ready());
    ASSERT_TRUE(run.start(Theme::ZP_THEME_DEFAULT));
    run.play(2);
    ASSERT_TRUE(run.global().playerIsPlaying);
    // Taken just before the click, so the panel and the dimming are the main differences from the
    // paused picture.
    auto playing = run.camera().shoot();
    ZPGameEvents::onClickPauseResumeGame();
    run.frames(1);
    auto paused = run.picture("pause_menu");

    EXPECT_GT(differingShare(*playing, *paused, kPausePanel), 0.8);
    // The world around the panel is dimmed, not moved on.
    EXPECT_LT(brightness(meanColour(*paused, kWorldLeftOfPanel)),
              0.75 * brightness(meanColour(*playing, kWorldLeftOfPanel)));
    // Half a second would move a running world well along. At most 3 % of the stage may differ,
    // about 21,800 of its 727,040 pixels.
    run.seconds(0.5);
    EXPECT_LT(differingShare(*paused, *run.camera().shoot(), kStage), 0.03)
        << "the world moves on behind the pause menu";

    StageCamera& camera = run.camera();
    EXPECT_EQ(camera.drawnBy(run.piece("btnPauseMenu")).count, 0) << "the pause button shows";
    auto* menu = run.piece<platform::Clip>("pauseMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(camera.drawnBy(menu).area, kStage) << "the menu is not over the whole stage";
    expectLaidOutInside(
        camera, *menu,
        {"btnPauseMenuResumeGame", "btnPauseMenuLeaveGame", "btnPauseMenuToggleSound"}, kPausePanel,
        500);
}

TEST_F(RunPictures, ContinueOverlayFollowsTheGameOverText) {
    PictureRun run;
    ASSERT_TRUE(run.ready());
    ASSERT_TRUE(run.start(Theme::ZP_THEME_DEFAULT));
    run.play(1);
    ASSERT_TRUE(run.fallToDeath());
    // The overlay comes some time after the death, once "Game over" has had its turn; checked too
    // early, the text would still be there.
    run.seconds(1.6);
    run.picture("continue_overlay");

    auto* overlay = run.piece<platform::Clip>("continueGameMenu");
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->visible());
    StageCamera& camera = run.camera();
    const DrawnPixels panel = camera.drawnBy(overlay->child<DisplayObject>("panel"));
    EXPECT_GT(panel.count, 0.8 * kContinuePanel.width * kContinuePanel.height);
    EXPECT_TRUE(inside(panel.area, kStage)) << describe(panel.area);
    expectLaidOutInside(camera, *overlay,
                        {"lblLifeLeft", "btnContinueUsingLife", "btnCloseGameSession"},
                        kContinuePanel, 100);
    EXPECT_EQ(camera.drawnBy(run.piece("info_zp")).count, 0) << "\"Game over\" still shows";
    EXPECT_EQ(camera.drawnBy(run.piece("gameFingerprint")).count, 0) << "the controller shows";
}

// One text to check: how to reach it, what it must say and in which colour. The name also becomes
// part of the test's name and the picture's.
struct InfoCase {
    const char* name;
    int theme;
    std::uint32_t textColour;
    const char* text;
    // Brings the run to the moment the info text appears; false when it cannot.
    std::function<bool(PictureRun&)> bringOn;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.name;
}

class RunPicturesInfo : public RunPictures, public testing::WithParamInterface<InfoCase> {};

TEST_P(RunPicturesInfo, TextShowsLargeAndCentredInTheThemesColour) {
    const InfoCase& c = GetParam();
    PictureRun run;
    ASSERT_TRUE(run.ready());
    ASSERT_TRUE(run.start(c.theme));
    run.play(1);
    // Must be the last step before the wait, as the half second counts from the moment the text
    // appears.
    ASSERT_TRUE(c.bringOn(run));
    // Half way into its growing.
    run.seconds(0.5);
    run.picture(std::string("info_") + c.name);

    auto* info = run.piece<ZPBmpFontTextField>("info_zp");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->visible());
    EXPECT_EQ(info->text(), c.text);
    const DrawnPixels drawn = run.camera().drawnBy(info, c.textColour, 60);
    EXPECT_GT(drawn.count, 2000) << "the text is small or missing";
    EXPECT_GT(drawn.nearColour, drawn.count / 3)
        << "the text is not in the colour " << std::hex << c.textColour;
    EXPECT_TRUE(inside(drawn.area, kStage)) << describe(drawn.area);
    // The middle of the drawn pixels must lie within 40 of 568, so between 528 and 608. This
    // measures what is seen, not where the text field is placed.
    EXPECT_NEAR(drawn.area.x + drawn.area.width / 2, kStage.width / 2, 40) << describe(drawn.area);
}

// Between them the two cases cover both text colours: blue in the default theme and white in the
// sea theme.
INSTANTIATE_TEST_SUITE_P(
    Texts, RunPicturesInfo,
    testing::Values(InfoCase{"game_over", Theme::ZP_THEME_DEFAULT, kTextBlue, "Game over",
                             [](PictureRun& run) { return run.fallToDeath(); }},
                    InfoCase{"level_up", Theme::ZP_THEME_SEA, kTextWhite, "Level up",
                             [](PictureRun& run) {
                                 // The score is set directly, but the level is worked out only
                                 // when a frame runs, so one frame must pass before the level is
                                 // read.
                                 run.global().playerScore = 1200;
                                 run.frames(1);
                                 return run.global().currentLevel == 2;
                             }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunPictures, EndOfGamePageShowsTheScorePanelAndNothingOfTheRun) {
    PictureRun run;
    ASSERT_TRUE(run.ready());
    ASSERT_TRUE(run.start(Theme::ZP_THEME_DEFAULT));
    run.play(1);
    ASSERT_TRUE(run.fallToDeath());
    run.seconds(1.6);
    // Ends the session from the continue overlay, which is why the test first waits as long as the
    // overlay test does.
    ZPGameEvents::CLOSE_GAME_SESSION();
    run.frames(10);
    run.picture("end_of_game");

    auto* menu = run.piece<platform::Clip>("mess_zp");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->visible());
    ASSERT_EQ(menu->currentPage(), 2);
    StageCamera& camera = run.camera();
    auto* panel = menu->child<platform::Clip>("scorePanel");
    ASSERT_NE(panel, nullptr);
    const DrawnPixels drawnPanel = camera.drawnBy(panel);
    EXPECT_GT(drawnPanel.count, 0.8 * kScorePanel.width * kScorePanel.height);
    EXPECT_TRUE(inside(drawnPanel.area, kStage)) << describe(drawnPanel.area);
    const DrawnPixels score =
        camera.drawnBy(panel->child<DisplayObject>("txt_score"), kTextBlue, 60);
    EXPECT_GT(score.nearColour, 100) << "the score text does not show in blue";
    EXPECT_TRUE(inside(score.area, kScorePanel)) << describe(score.area);

    for (const char* name : {"btn_square_go_home", "btn_share_score", "btn_play_again"}) {
        const DrawnPixels button = camera.drawnBy(menu->child<DisplayObject>(name));
        EXPECT_GT(button.count, 500) << name;
        EXPECT_TRUE(inside(button.area, kStage)) << name << " at " << describe(button.area);
    }

    // A copy of the top bar's names, extended by the run's other pieces. Pieces already removed
    // are skipped by pieces(), so gone and hidden both count as not showing.
    std::vector<std::string> run_pieces = kTopBar;
    for (const char* name :
         {"hero", "gameFingerprint", "btnPauseMenu", "continueGameMenu", "info_zp", "pauseMenu"}) {
        run_pieces.push_back(name);
    }
    EXPECT_EQ(camera.drawnBy(run.pieces(run_pieces)).count, 0) << "a piece of the run shows";
    EXPECT_EQ(camera.drawnBy(PictureRun::items(run.vars().listItemsExplosions)).count, 0);
}

}  // namespace
