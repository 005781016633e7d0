/*
 * Checks the authored content against tables of names, page counts and resource keys. One shared
 * object loads the content, builds a stage from it and keeps the loader's report; the cases then
 * query its display tree, library, sounds and resources. Paths of instance names are resolved
 * through a common helper, and the larger tables run as parameterised suites with one case per
 * row. Cases that move a clip to another page leave it there for whichever case runs next, so a
 * case that depends on a page has to select it first, and look up the children afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Stage.h"
#include "platform/content/ContentLoader.h"
#include "platform/display/Clip.h"

// The authored content holds every name, page and resource the game's code relies on.

using namespace platform;

namespace {

// The real content, loaded once for every case as the program loads it at start-up.
struct LoadedGameContent {
    // Two roots are searched: the content folder in the source tree and the folder of generated
    // content. Both paths are macros that the build must define.
    ContentLoader loader{ContentSearchPath(
        {std::string(ZP_SOURCE_DIR) + "/content", std::string(ZP_GENERATED_CONTENT_DIR)})};
    Library library;
    SoundLibrary sounds;
    ContentResources resources;
    // Each loading step adds to this one report, so a failure in any of them shows up in
    // LoadsWithoutAProblem.
    ContentReport report;
    StageSettings settings;
    // A pointer, because the stage can't be constructed until the settings have been read.
    // Declared last, so it is destroyed before the library its clips are built from.
    std::unique_ptr<Stage> stage;

    // The order matters: readStage supplies the size and frame rate for the Stage constructor, and
    // buildStage needs a library that load has already filled. Nothing here stops on a problem;
    // the report only collects them, so after a bad load the other cases still run against
    // whatever was built.
    LoadedGameContent() {
        settings = loader.readStage(report);
        loader.load(library, sounds, resources, report);
        loader.verify(library, report);
        stage = std::make_unique<Stage>(settings.width, settings.height, settings.frameRate);
        loader.buildStage(settings, library, *stage, report);
    }

    // The static is constructed on the first call, inside a running case, and then lives until the
    // process ends. Changes that one case makes to the stage are therefore seen by later ones.
    static LoadedGameContent& get() {
        static LoadedGameContent content;
        return content;
    }
    Clip& root() { return *stage->root(); }
};

// Instance names joined by "."; nullptr when a step names nothing.
DisplayObject* findPath(DisplayObject& from, const std::string& path) {
    // The walk starts at the given object itself, so an empty path returns that object. The tables
    // rely on this when they write "" for the root.
    DisplayObject* at = &from;
    std::istringstream steps(path);
    // Testing "at" before reading the next name ends the walk at the first failed step. For
    // "scorePanel.txt_score" the first pass finds scorePanel and the second looks for txt_score
    // among its direct children.
    for (std::string name; at && std::getline(steps, name, '.');) {
        // An object that can't hold children ends the path with nullptr, just as an unknown name
        // does.
        auto* container = dynamic_cast<DisplayObjectContainer*>(at);
        at = container ? container->getChildByName(name) : nullptr;
    }
    return at;
}

// Makes a path usable as a GoogleTest parameter name, which may hold only letters, digits and
// underscores: "scorePanel.txt_score" becomes "scorePanel_txt_score". Different paths can map to
// the same text, and names within a suite must stay unique.
std::string pathName(std::string text) {
    for (char& c : text) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

TEST(ContentContract, LoadsWithoutAProblem) {
    auto& content = LoadedGameContent::get();
    // All problems are joined into one message, so a single failing run lists every one with its
    // file and name.
    std::string problems;
    for (const auto& p : content.report.problems()) {
        problems += p.file + ": " + p.name + ": " + p.message + "\n";
    }
    EXPECT_TRUE(content.report.ok()) << problems;
}

TEST(ContentContract, TheStageHasTheAuthoredSizeAndPlacesTheController) {
    auto& content = LoadedGameContent::get();
    EXPECT_EQ(content.settings.width, 1136);
    EXPECT_EQ(content.settings.height, 640);
    EXPECT_EQ(content.settings.frameRate, 60);
    EXPECT_EQ(content.root().className(), content.settings.rootClass);
    auto* controller = content.root().getChildByName("gameFingerprint");
    ASSERT_TRUE(controller);
    // The position is a decimal fraction, so it is compared within a tolerance rather than for
    // exact equality.
    EXPECT_NEAR(controller->x(), 885.55, 1e-9);
}

// Reads the hero as buildStage left it, without selecting a page first. A case that moved the
// shared hero clip or started it playing could make this one fail, depending on the order of the
// run.
TEST(ContentContract, TheHeroIsStoppedOnPageOneWithItsSkinsAsFirstChildAndAHiddenHitBox) {
    auto* hero = dynamic_cast<Clip*>(findPath(LoadedGameContent::get().root(), "hero"));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->currentPage(), 1);
    EXPECT_FALSE(hero->isPlaying());
    // Stops the case before getChildAt(0) is asked of a hero with no children.
    ASSERT_GT(hero->numChildren(), 0);
    EXPECT_EQ(hero->getChildAt(0)->name(), "character");
    auto* hit = hero->getChildByName("hit");
    ASSERT_TRUE(hit);
    EXPECT_FALSE(hit->visible());
}

TEST(ContentContract, TheChestShowsItsTimeOnlyWhileWaiting) {
    auto& content = LoadedGameContent::get();
    auto* menu = dynamic_cast<Clip*>(findPath(content.root(), "mess_zp"));
    ASSERT_TRUE(menu);
    // The chest is expected on page 1 of the menu, and another case may have left the menu on a
    // different page. The chest is looked up only after the move.
    menu->gotoAndStop(1);
    auto* chest = dynamic_cast<Clip*>(findPath(*menu, "homePageTreasureChest"));
    ASSERT_TRUE(chest);
    // The label's presence follows the chest's page: absent on page 1, there on page 2. It is
    // looked up anew after each move, since changing the page changes the children.
    chest->gotoAndStop(1);
    EXPECT_FALSE(chest->getChildByName("lblTime"));
    chest->gotoAndStop(2);
    EXPECT_TRUE(chest->getChildByName("lblTime"));
}

struct RootChild {
    std::string instance;
    std::string libraryClass;  // empty: the contract names none
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter in
// its messages, instead of dumping the struct's bytes.
void PrintTo(const RootChild& c, std::ostream* out) {
    *out << c.instance;
}

// Empty, because its one task is to tie the parameter type to the suite; the shared content comes
// from LoadedGameContent::get().
class RootChildTest : public ::testing::TestWithParam<RootChild> {};

TEST_P(RootChildTest, IsOnTheStageFromTheStart) {
    const auto& c = GetParam();
    auto* child = LoadedGameContent::get().root().getChildByName(c.instance);
    ASSERT_TRUE(child) << c.instance;
    // Rows with an empty class check presence alone; for the others the child must also report
    // exactly the listed class name.
    if (!c.libraryClass.empty()) {
        EXPECT_EQ(child->className(), c.libraryClass);
    }
}

// The instance name serves as the case name unchanged, so a new row needs a unique one made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Contract, RootChildTest,
    ::testing::Values(
        RootChild{"hero", ""}, RootChild{"mess_zp", ""}, RootChild{"over_zp", ""},
        RootChild{"gameFingerprint", "ZPFingerprint"}, RootChild{"btnPauseMenu", "btnInGame"},
        RootChild{"pauseMenu", ""}, RootChild{"continueGameMenu", ""},
        RootChild{"treasureChestGiftPopup", ""}, RootChild{"overallLoading", ""},
        RootChild{"info_zp", "zp_info_zp"}, RootChild{"txt_score", "zp_txt_score"},
        RootChild{"txt_lives", "zp_txt_lives"}, RootChild{"txt_magnets", "zp_txt_magnets"},
        RootChild{"txt_bullets", "zp_txt_bullets"}, RootChild{"txt_charges", "zp_txt_charges"},
        RootChild{"txt_godmodes", "zp_txt_godmodes"},
        RootChild{"txt_coin_generators", "zp_txt_coin_generators"}, RootChild{"ui_cup_symbol", ""},
        RootChild{"ui_lives", "UILives"}, RootChild{"ui_magnets", "UIMagnet"},
        RootChild{"ui_bullets", "UITarget"}, RootChild{"ui_charges", "UIChargeAttack"},
        RootChild{"ui_godmodes", "UIGodMode"}, RootChild{"ui_coin_generators", "UICoinGenerator"},
        RootChild{"zp_fixed_bg", ""}, RootChild{"land_bg1_part1", ""},
        RootChild{"land_bg1_part2", ""}, RootChild{"land_bg2_part1", ""},
        RootChild{"land_bg2_part2", ""}, RootChild{"c1", ""}, RootChild{"c2", ""},
        RootChild{"c3", ""}, RootChild{"c4", ""}, RootChild{"c5", ""},
        RootChild{"external_window_border", ""}),
    [](const ::testing::TestParamInfo<RootChild>& test) { return test.param.instance; });

// A named child of a stage piece, with the page its parent clip shows it on (0: any).
struct NamedChild {
    std::string parent;  // instance names from the root, joined by "."
    // With 0 the parent stays on whatever page it is on, so use 0 just for children that don't
    // depend on the page.
    int page;
    std::string child;  // instance names from the parent
};

void PrintTo(const NamedChild& c, std::ostream* out) {
    *out << c.parent << " page " << c.page << ": " << c.child;
}

class NamedChildTest : public ::testing::TestWithParam<NamedChild> {};

TEST_P(NamedChildTest, IsThere) {
    const auto& c = GetParam();
    auto* parent = findPath(LoadedGameContent::get().root(), c.parent);
    ASSERT_TRUE(parent) << c.parent;
    if (c.page > 0) {
        auto* clip = dynamic_cast<Clip*>(parent);
        ASSERT_TRUE(clip) << c.parent << " is not a clip";
        // Pages count from 1, so the last valid one equals totalPages(). Checking first makes a
        // missing page fail as such, rather than as a missing child.
        ASSERT_LE(c.page, clip->totalPages()) << c.parent;
        clip->gotoAndStop(c.page);
    }
    // Searched after the page change, because the children found are those of the page now shown.
    EXPECT_TRUE(findPath(*parent, c.child)) << c.parent << " page " << c.page << ": " << c.child;
}

std::vector<NamedChild> namedChildren() {
    std::vector<NamedChild> rows = {
        {"hero", 0, "character"},
        {"hero", 0, "hit"},
        {"hero", 0, "charge_shield"},
        {"hero", 0, "god_mode_sphere"},
        {"hero", 0, "magnetic_field_zp"},
        {"hero", 0, "coins_gen_aura"},
        {"gameFingerprint", 0, "finger0.zp_custom_img_container"},
        {"gameFingerprint", 0, "zp_glass"},
        {"pauseMenu", 0, "btnPauseMenuToggleSound"},
        {"pauseMenu", 0, "btnPauseMenuLeaveGame"},
        {"pauseMenu", 0, "btnPauseMenuResumeGame"},
        {"continueGameMenu", 0, "overlay_rect"},
        {"continueGameMenu", 0, "lblLifeLeft"},
        {"continueGameMenu", 0, "btnContinueUsingLife"},
        {"continueGameMenu", 0, "btnCloseGameSession"},
        {"treasureChestGiftPopup", 0, "btnClosePopup"},
        {"treasureChestGiftPopup", 0, "lblCntItems"},
        {"treasureChestGiftPopup", 0, "itemsSet"},
        {"overallLoading", 0, "zpOverlay"},
        {"mess_zp", 1, "btn_home_start"},
        {"mess_zp", 1, "btn_home_how_to_play"},
        {"mess_zp", 1, "btn_home_settings"},
        {"mess_zp", 1, "zp_cat_home"},
        {"mess_zp", 1, "homePageTreasureChest"},
        {"mess_zp", 2, "btn_square_go_home"},
        {"mess_zp", 2, "btn_share_score"},
        {"mess_zp", 2, "btn_play_again"},
        {"mess_zp", 2, "scorePanel.txt_score"},
        {"mess_zp", 2, "scorePanel.txt_high_score"},
        {"mess_zp", 2, "scorePanel.txt_played_times"},
        {"mess_zp", 3, "htp_pager"},
        {"mess_zp", 3, "btn_htp_page_left"},
        {"mess_zp", 3, "btn_htp_page_right"},
        {"mess_zp", 3, "btn_close_how_to_play"},
        {"mess_zp", 5, "btn_back_from_settings_page"},
        {"mess_zp", 5, "btnSettingsToggleSound"},
        {"mess_zp", 5, "zpCollectionScrolls"},
    };
    // Adds 5 fingers times 3 parts, 15 rows, with paths such as "finger0.zp_high".
    for (int finger = 0; finger <= 4; ++finger) {
        for (const char* part : {"zp_high", "zp_mask", "zp_disabled"}) {
            rows.push_back({"gameFingerprint", 0, "finger" + std::to_string(finger) + "." + part});
        }
    }
    for (int letter = 1; letter <= 8; ++letter) {
        rows.push_back({"mess_zp", 1, "home_title_letter_" + std::to_string(letter)});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Contract, NamedChildTest, ::testing::ValuesIn(namedChildren()),
                         [](const ::testing::TestParamInfo<NamedChild>& test) {
                             // The page is part of the name, so the same child expected on two
                             // pages would still give two distinct cases:
                             // "mess_zp_p2_btn_play_again" carries its page as "p2".
                             return pathName(test.param.parent + "_p" +
                                             std::to_string(test.param.page) + "_" +
                                             test.param.child);
                         });

// A stage piece with its pages: the parent clip and its page as for NamedChild, then the piece.
struct PagedPiece {
    std::string parent;
    int page;
    std::string piece;
    // The exact number of pages, or the minimum when atLeast is set.
    int pages;
    bool atLeast = false;  // buttons need pages 1 and 2 and may have more
};

void PrintTo(const PagedPiece& c, std::ostream* out) {
    *out << c.parent << " page " << c.page << ": " << c.piece << " with " << c.pages << " pages";
}

class PagedPieceTest : public ::testing::TestWithParam<PagedPiece> {};

TEST_P(PagedPieceTest, HasItsPages) {
    const auto& c = GetParam();
    auto* parent = dynamic_cast<Clip*>(findPath(LoadedGameContent::get().root(), c.parent));
    ASSERT_TRUE(parent) << c.parent;
    // The piece is looked up after this move, since it may exist on that page alone. Rows with an
    // empty parent have page 0, which leaves the root where it is.
    if (c.page > 0) parent->gotoAndStop(c.page);
    auto* piece = dynamic_cast<Clip*>(findPath(*parent, c.piece));
    ASSERT_TRUE(piece) << c.piece << " is missing or not a clip";
    if (c.atLeast) {
        EXPECT_GE(piece->totalPages(), c.pages);
    } else {
        EXPECT_EQ(piece->totalPages(), c.pages);
    }
}

std::vector<PagedPiece> pagedPieces() {
    std::vector<PagedPiece> rows = {
        {"", 0, "hero.character", 9},
        {"", 0, "mess_zp", 5},
        {"", 0, "zp_fixed_bg", 4},
        {"", 0, "land_bg1_part1", 4},
        {"", 0, "land_bg1_part2", 4},
        {"", 0, "land_bg2_part1", 4},
        {"", 0, "land_bg2_part2", 4},
        {"", 0, "treasureChestGiftPopup.itemsSet", 6},
        {"mess_zp", 1, "homePageTreasureChest", 2},
    };
    // NamedChild is borrowed here as a plain triple of parent, page and path; these rows don't run
    // in NamedChildTest.
    const std::vector<NamedChild> buttons = {
        {"", 0, "btnPauseMenu"},
        {"", 0, "pauseMenu.btnPauseMenuToggleSound"},
        {"", 0, "pauseMenu.btnPauseMenuLeaveGame"},
        {"", 0, "pauseMenu.btnPauseMenuResumeGame"},
        {"", 0, "continueGameMenu.btnContinueUsingLife"},
        {"", 0, "continueGameMenu.btnCloseGameSession"},
        {"", 0, "treasureChestGiftPopup.btnClosePopup"},
        {"mess_zp", 1, "btn_home_start"},
        {"mess_zp", 1, "btn_home_how_to_play"},
        {"mess_zp", 1, "btn_home_settings"},
        {"mess_zp", 2, "btn_square_go_home"},
        {"mess_zp", 2, "btn_share_score"},
        {"mess_zp", 2, "btn_play_again"},
        {"mess_zp", 3, "btn_htp_page_left"},
        {"mess_zp", 3, "btn_htp_page_right"},
        {"mess_zp", 3, "btn_close_how_to_play"},
        {"mess_zp", 5, "btn_back_from_settings_page"},
        {"mess_zp", 5, "btnSettingsToggleSound"},
    };
    // Each button becomes a row with a minimum of 2 pages: {"mess_zp", 1, "btn_home_start"} turns
    // into {"mess_zp", 1, "btn_home_start", 2, true}, which passes with 2 or 3 pages and fails
    // with 1.
    for (const auto& b : buttons) rows.push_back({b.parent, b.page, b.child, 2, true});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Contract, PagedPieceTest, ::testing::ValuesIn(pagedPieces()),
                         [](const ::testing::TestParamInfo<PagedPiece>& test) {
                             // With an empty parent the name starts at the underscore:
                             // "hero.character" gives "_p0_hero_character".
                             return pathName(test.param.parent + "_p" +
                                             std::to_string(test.param.page) + "_" +
                                             test.param.piece);
                         });

// Something the library must be able to create by name, whether or not it is placed on the stage.
struct LibraryClass {
    std::string name;
    int pages;  // 0: the contract fixes none
    bool atLeast = false;
};

void PrintTo(const LibraryClass& c, std::ostream* out) {
    *out << c.name;
}

class LibraryClassTest : public ::testing::TestWithParam<LibraryClass> {};

TEST_P(LibraryClassTest, IsCreatedByName) {
    const auto& c = GetParam();
    auto object = LoadedGameContent::get().library.create(c.name);
    ASSERT_TRUE(object) << c.name;
    // Returning before the cast means that a class without a fixed page count needn't be a Clip at
    // all.
    if (c.pages == 0) return;
    auto* clip = dynamic_cast<Clip*>(object.get());
    ASSERT_TRUE(clip) << c.name << " is not a clip";
    if (c.atLeast) {
        EXPECT_GE(clip->totalPages(), c.pages);
    } else {
        EXPECT_EQ(clip->totalPages(), c.pages);
    }
}

std::vector<LibraryClass> libraryClasses() {
    std::vector<LibraryClass> rows = {
        {"Enemy1", 8},
        {"Enemy2", 4},
        {"Coin", 0},
        {"Diamond", 0},
        {"TreasureChest", 0},
        {"ExplosionEnemy", 2},
        {"ExplosionCat", 0},
        {"ZPHeroCharacters", 9},
        {"ItemIcons", 6},
        {"ZPSettingsCollectionBody", 0},
        {"ZPThemeOptionsSet", 0},
        {"ZPWeaponOptionsSet", 0},
        {"ZPCtrlFingerprintOption", 0},
        {"ZPOptionCell", 0},
        {"scrollSettingsHoriz", 0},
        {"scrollSettingsVertical", 0},
        {"ZPStartBackground", 0},
    };
    // Three names for each of three weapons, 9 rows: "Weapon1", "Weapon1_fingerprint",
    // "Weapon1_fingerprint_disabled" and so on.
    for (int weapon = 1; weapon <= 3; ++weapon) {
        std::string name = "Weapon" + std::to_string(weapon);
        rows.push_back({name, 0});
        rows.push_back({name + "_fingerprint", 0});
        rows.push_back({name + "_fingerprint_disabled", 0});
    }
    for (const char* button : {"btnCircleLeftSmall", "btnCircleRightSmall", "btnCircleUpMedium",
                               "btnCircleDownMedium", "btnPlayNow"}) {
        rows.push_back({button, 2, true});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Contract, LibraryClassTest, ::testing::ValuesIn(libraryClasses()),
                         [](const ::testing::TestParamInfo<LibraryClass>& test) {
                             // Used without pathName, so class names listed above must already be
                             // free of dots, slashes and other punctuation.
                             return test.param.name;
                         });

class SoundTest : public ::testing::TestWithParam<std::string> {};

// Checks that the name is registered; nothing is played.
TEST_P(SoundTest, IsInTheSoundLibrary) {
    EXPECT_TRUE(LoadedGameContent::get().sounds.has(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Contract, SoundTest,
                         ::testing::Values("snd_coin", "snd_enemy_explosion", "snd_die", "snd_info",
                                           "snd_shoot", "chest_opening", "got_treasure",
                                           "over_button", "snd_bg_base", "snd_bg_sea",
                                           "snd_bg_space", "snd_bg_desert"));

class FontTest : public ::testing::TestWithParam<std::string> {};

// A font takes two resources that share a suffix: "Bada34_blue" needs both
// "ZPBitmapFonts_fontData_Bada34_blue" and "ZPBitmapFonts_fontSheet_Bada34_blue".
TEST_P(FontTest, HasADescriptorAndAGlyphSheet) {
    auto& resources = LoadedGameContent::get().resources;
    auto descriptor = resources.bytes("ZPBitmapFonts_fontData_" + GetParam());
    ASSERT_TRUE(descriptor);
    // A light test that the bytes are a BMFont descriptor in readable form, where this text
    // announces the glyph list. The count itself isn't checked.
    EXPECT_NE(descriptor->find("chars count="), std::string::npos);
    auto sheet = resources.bitmap("ZPBitmapFonts_fontSheet_" + GetParam());
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Contract, FontTest,
                         ::testing::Values("Arial32_white", "Bada34_white", "Bada34_blue",
                                           "Bada42_white", "Bada42_blue", "Bada46_white",
                                           "Bada46_blue", "Bada64_white", "Bada64_blue",
                                           "Bada68_white", "Bada68_blue", "Bada92_white",
                                           "Bada92_blue"));

}  // namespace
