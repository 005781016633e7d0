/*
 * Drives the settings page of the running game through touches and checks the outcome in the
 * cells' states, the managers' getters, the stored JSON, the log and the recorded sounds. The
 * fixture starts the game; a test then prepares the store where it needs to, opens the page, and
 * taps. The lookup helpers go from the menu to the scrolling body, from there to a named row, and
 * on to one cell. They depend on the page being open, and choices prepared beforehand must be in
 * place before it opens, since opening is what reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ZPGameUI.h"
#include "game/ZPSettingsManager.h"
#include "support/RunStage.h"
#include "support/StageTaps.h"
#include "utility/ZPClipList.h"
#include "widgets/ZPOptionCell.h"
#include "widgets/ZPScrollHorizontal.h"
#include "widgets/ZPScrollVertical.h"

namespace {

using platform::Clip;
using platform::DisplayObject;

// The real game, initialised, with its sounds, on the settings page.
class SettingsPage : public testing::Test {
protected:
    // ASSERT macros cannot be used in a constructor because they return, so a stage that is not
    // ready is recorded as a failure but does not stop the test body.
    SettingsPage() {
        EXPECT_TRUE(stage.ready());
        stage.loadSounds();
        stage.initGame();
        stage.frames(1);
    }

    // One frame runs after the page is shown. The test about what opening does at once calls
    // showMainSettings itself, without this frame.
    void open() {
        ZPGameUI::showMainSettings();
        stage.frames(1);
    }
    std::shared_ptr<Clip> menu() { return ZPGameUtils::zpGameMenu(); }
    ZPScrollVertical* bodyScroller() {
        return menu()->child<ZPScrollVertical>("zpCollectionScrolls");
    }
    // Null when the scroller is not there or its content is not a clip, which lets the row lookups
    // below give null in turn.
    Clip* body() {
        auto* scroller = bodyScroller();
        return scroller ? dynamic_cast<Clip*>(scroller->scrollView()->content()) : nullptr;
    }
    ZPScrollHorizontal* scroller(const char* name) {
        return body() ? body()->child<ZPScrollHorizontal>(name) : nullptr;
    }
    ZPClipList* list(const char* scrollerName) {
        auto* row = scroller(scrollerName);
        return row ? dynamic_cast<ZPClipList*>(row->scrollView()->content()) : nullptr;
    }
    // Cells count from 0, while skins and themes count from 1: cell 2 is skin 3. Weapons count
    // from 0 like the cells. The list is not checked for null here, so tests assert it first; an
    // item of another type makes the reference cast throw.
    ZPOptionCell& cell(const char* scrollerName, int k) {
        return dynamic_cast<ZPOptionCell&>(*list(scrollerName)->zpGetItemAtIndex(k));
    }
    ZPOptionCell* controllerCell(const char* name) { return body()->child<ZPOptionCell>(name); }
    // Gathers every active index instead of stopping at the first, so comparing with a one-element
    // vector also proves that no second cell is active.
    std::vector<int> activeCells(const char* scrollerName) {
        std::vector<int> active;
        ZPClipList* options = list(scrollerName);
        for (std::size_t k = 0; k < options->zpCountItems(); ++k) {
            if (cell(scrollerName, static_cast<int>(k)).zpGetState() ==
                ZPOptionCell::ZP_CELL_STATE_ACTIVE) {
                active.push_back(static_cast<int>(k));
            }
        }
        return active;
    }
    // A tap where the player sees the object; the body is scrolled to show it first.
    void tap(const DisplayObject& object) {
        // The bounds are taken in the body's own coordinates, which do not change with scrolling.
        // An object at body y 300 sets the scroll to 280, leaving 20 px above it.
        platform::ScrollView* view = bodyScroller()->scrollView();
        const platform::Rect inBody = object.getBounds(body());
        view->setScrollV(inBody.y - 20);
        // A failed ASSERT here returns from the helper only; the calling test goes on.
        ASSERT_TRUE(tapWhereShown(stage.runtime().stage().touches(), object));
    }
    // For buttons looked up on the menu or the pause menu, not in the scrolling body.
    void tapButton(const DisplayObject& button) {
        ASSERT_TRUE(tapWhereShown(stage.runtime().stage().touches(), button));
    }
    // Matches whole lines and counts from the start of the stage's log, so a message logged twice
    // shows up as 2.
    int logged(const std::string& line) const {
        return static_cast<int>(std::count(stage.lines().begin(), stage.lines().end(), line));
    }
    // Taking the playbacks empties the record, including sounds of other names, so each call
    // counts just what has started since the previous one.
    int played(const std::string& name) {
        const auto playbacks = stage.runtime().sound().takeRecordedPlaybacks();
        return static_cast<int>(std::count_if(playbacks.begin(), playbacks.end(),
                                              [&](const auto& p) { return p.name == name; }));
    }
    // A reference to the live data: tests both read what the game wrote and plant values for it to
    // find.
    nlohmann::json& store() { return stage.global().sharedGameObj->data(); }
    // The first child of the character clip has one page per skin, with page numbers equal to skin
    // numbers.
    int heroSkinShownInGame() {
        auto* character = ZPGameUtils::zpHeroPlayer()->child<Clip>("character");
        return dynamic_cast<Clip*>(character->getChildAt(0))->currentPage();
    }

    // The test framework builds a new fixture for each test, so every test gets a stage of its
    // own.
    RunStage stage;
};

TEST_F(SettingsPage, OpeningOffersEveryOptionWithTheStoredChoicesActive) {
    ASSERT_TRUE(stage.global().isApplicationSoundEnabled());
    // Skin 6 and theme 2 must light cells 5 and 1, but weapon 1 must light cell 1, as weapons
    // count from 0. False in the last of these calls puts the controller on the left.
    ASSERT_TRUE(ZPThemeManager::getInstance().setHeroSkinIndex(6));
    ASSERT_TRUE(ZPThemeManager::getInstance().setThemeIndex(2));
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(1));
    stage.global().changeFingerprintGameControllerPositionState(false);
    open();
    ASSERT_TRUE(body());
    EXPECT_EQ(menu()->currentPage(), 5);
    EXPECT_EQ(bodyScroller()->msScrollStep, 213);
    ASSERT_TRUE(list("zpHeroOptions") && list("zpThemeOptions") && list("zpWeaponOption"));
    EXPECT_EQ(list("zpHeroOptions")->zpCountItems(), 9u);
    EXPECT_EQ(list("zpThemeOptions")->zpCountItems(), 4u);
    EXPECT_EQ(list("zpWeaponOption")->zpCountItems(), 3u);
    EXPECT_EQ(activeCells("zpHeroOptions"), std::vector<int>{5});
    EXPECT_EQ(activeCells("zpThemeOptions"), std::vector<int>{1});
    EXPECT_EQ(activeCells("zpWeaponOption"), std::vector<int>{1});
    EXPECT_EQ(controllerCell("zpOptControllerLeft")->zpGetState(),
              ZPOptionCell::ZP_CELL_STATE_ACTIVE);
    EXPECT_EQ(controllerCell("zpOptControllerRight")->zpGetState(),
              ZPOptionCell::ZP_CELL_STATE_NORMAL);

    // Each option shows its own page; weapons show what a shot costs.
    for (int k = 0; k < 9; ++k) {
        auto* box = cell("zpHeroOptions", k).child<platform::DisplayObjectContainer>("zpContent");
        EXPECT_EQ(dynamic_cast<Clip*>(box->getChildAt(0))->currentPage(), k + 1);
    }
    for (int k = 0; k < 3; ++k) {
        auto* stripe = cell("zpWeaponOption", k)
                           .child<platform::DisplayObjectContainer>("stripe_bullets_cost");
        EXPECT_TRUE(stripe->visible());
        // Weapon cell 0 shows 1, cell 1 shows 2 and cell 2 shows 3.
        EXPECT_EQ(*stripe->getChildByName("lblNumber")->displayedText(), std::to_string(k + 1));
    }
    // Hero cells have the same stripe as weapon cells, but hidden.
    EXPECT_FALSE(cell("zpHeroOptions", 0)
                     .child<platform::DisplayObjectContainer>("stripe_bullets_cost")
                     ->visible());

    // One press pages by one art clip and its gap, not by a cell.
    auto sample = stage.runtime().library().createAs<Clip>("ZPHeroCharacters");
    // The step is the art's width cut to a whole number plus a gap of 40: art 120.5 wide would
    // give 160.
    EXPECT_EQ(scroller("zpHeroOptions")->msScrollStep, static_cast<int>(sample->width()) + 40);
    auto theme = stage.runtime().library().createAs<Clip>("ZPThemeOptionsSet");
    EXPECT_EQ(scroller("zpThemeOptions")->msScrollStep, static_cast<int>(theme->width()) + 40);
    // The art is drawn as wide as a cell, so a press pages by exactly one cell.
    for (const char* name : {"zpHeroOptions", "zpThemeOptions", "zpWeaponOption"}) {
        // The distance between two neighbouring cells is one cell plus its gap, and this must
        // equal the step in all three rows.
        EXPECT_EQ(scroller(name)->msScrollStep, cell(name, 1).x() - cell(name, 0).x()) << name;
    }
}

TEST_F(SettingsPage, ChoosingASkinStoresItAndDressesTheHeroAtOnce) {
    open();
    ASSERT_TRUE(list("zpHeroOptions"));
    tap(cell("zpHeroOptions", 2));
    EXPECT_EQ(activeCells("zpHeroOptions"), std::vector<int>{2});
    EXPECT_EQ(ZPThemeManager::getInstance().getHeroSkinIndex(true), 3);
    // Read straight after the tap, so the skin must already be on the hero in the game, not wait
    // for the next run.
    EXPECT_EQ(heroSkinShownInGame(), 3);
}

TEST_F(SettingsPage, TappingTheActiveThemeAgainStoresItAgainAndRestartsTheMusic) {
    open();
    ASSERT_TRUE(list("zpThemeOptions"));
    tap(cell("zpThemeOptions", 3));
    EXPECT_EQ(ZPThemeManager::getInstance().getThemeIndex(true), 4);
    EXPECT_EQ(activeCells("zpThemeOptions"), std::vector<int>{3});
    // Called only to empty the record, so that the count below covers the second tap alone.
    played("snd_bg_desert");
    // Two writes of the same theme give different stored text, so comparing with this copy shows
    // that the second tap wrote again even though the index stays 4.
    const std::string stored = store()["zp_thm_mgr"]["zp_thm_ix"];

    tap(cell("zpThemeOptions", 3));
    EXPECT_NE(store()["zp_thm_mgr"]["zp_thm_ix"], stored);
    EXPECT_EQ(played("snd_bg_desert"), 1);
    EXPECT_EQ(activeCells("zpThemeOptions"), std::vector<int>{3});
}

TEST_F(SettingsPage, WithoutAnInstallationIdSkinAndThemeAreRefusedAndOneCellStaysActive) {
    // Removed before the page opens and before anything is stored, so cell 0 of each row is the
    // starting choice that the refused taps must leave active.
    stage.global().setLocalParseInstallationId(std::nullopt);
    open();
    ASSERT_TRUE(list("zpHeroOptions"));
    tap(cell("zpHeroOptions", 1));
    tap(cell("zpThemeOptions", 2));
    EXPECT_EQ(logged("unable to change hero character settings"), 1);
    EXPECT_EQ(logged("unable to change theme settings"), 1);
    EXPECT_EQ(activeCells("zpHeroOptions"), std::vector<int>{0});
    EXPECT_EQ(activeCells("zpThemeOptions"), std::vector<int>{0});
    // Neither opening the page nor the refused taps may create this entry.
    EXPECT_FALSE(store().contains("zp_thm_mgr"));
}

TEST_F(SettingsPage, AWeaponPageBeyondTheTableCostsOneAndCannotBeChosen) {
    // Art with a fourth weapon that the weapon table does not know.
    auto definition = std::make_shared<platform::ClipDefinition>(
        *stage.runtime().library().clipDefinition("ZPWeaponOptionsSet"));
    // The copy is changed and registered under the same name, leaving the original definition
    // object as it was. It has to happen before open(), because the row gets one cell per page.
    definition->pageCount = 4;
    stage.runtime().library().defineClip(definition);
    open();
    ASSERT_TRUE(list("zpWeaponOption"));
    ASSERT_EQ(list("zpWeaponOption")->zpCountItems(), 4u);
    auto* stripe =
        cell("zpWeaponOption", 3).child<platform::DisplayObjectContainer>("stripe_bullets_cost");
    // Page 4 has no entry in the weapon table, so its cost falls back to 1 instead of following
    // the count to 4.
    EXPECT_EQ(*stripe->getChildByName("lblNumber")->displayedText(), "1");

    tap(cell("zpWeaponOption", 2));
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), 2);
    EXPECT_EQ(store()["zp_cfg_weapons"]["zp_selected_weapon"], 2);
    tap(cell("zpWeaponOption", 3));
    EXPECT_EQ(logged("unable to change weapon settings"), 1);
    // The refused tap must not take the active mark away from cell 2.
    EXPECT_EQ(activeCells("zpWeaponOption"), std::vector<int>{2});
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), 2);
}

TEST_F(SettingsPage, TheControllerCellsChooseASideAndTheActiveOneStoresItAgain) {
    open();
    ZPOptionCell* right = controllerCell("zpOptControllerRight");
    ZPOptionCell* left = controllerCell("zpOptControllerLeft");
    ASSERT_TRUE(right && left);
    EXPECT_EQ(right->zpGetState(), ZPOptionCell::ZP_CELL_STATE_ACTIVE);
    tap(*left);
    EXPECT_EQ(left->zpGetState(), ZPOptionCell::ZP_CELL_STATE_ACTIVE);
    EXPECT_EQ(right->zpGetState(), ZPOptionCell::ZP_CELL_STATE_NORMAL);
    EXPECT_FALSE(stage.global().isFingerprintGameControllerOnRight());
    // A value that neither side uses. If tapping the active cell did nothing, the 7 would stay;
    // the expected 1 proves a fresh write.
    store()["finger_ctrl_position"] = 7;
    tap(*left);
    EXPECT_EQ(store()["finger_ctrl_position"], 1);
    tap(*right);
    EXPECT_TRUE(stage.global().isFingerprintGameControllerOnRight());
    EXPECT_EQ(right->zpGetState(), ZPOptionCell::ZP_CELL_STATE_ACTIVE);
    EXPECT_EQ(left->zpGetState(), ZPOptionCell::ZP_CELL_STATE_NORMAL);
}

TEST_F(SettingsPage, TheSoundButtonSwitchesSoundAndKeepsThePauseMenusButtonInStep) {
    open();
    auto* settingsButton = menu()->child<Clip>("btnSettingsToggleSound");
    // This button belongs to another menu that is not being shown, yet it must follow each tap:
    // page 1 stands for sound on, page 2 for sound off.
    auto* pauseButton = stage.child<Clip>("pauseMenu")->child<Clip>("btnPauseMenuToggleSound");
    ASSERT_TRUE(settingsButton && pauseButton);
    tapButton(*settingsButton);
    EXPECT_FALSE(stage.global().isApplicationSoundEnabled());
    EXPECT_EQ(store()["volume"], 0);
    EXPECT_EQ(settingsButton->currentPage(), 2);
    EXPECT_EQ(pauseButton->currentPage(), 2);
    // The setting and both buttons change with the tap, while the volume itself is given 300 ms to
    // reach 0.
    stage.ms(300);
    EXPECT_DOUBLE_EQ(stage.runtime().sound().globalVolume(), 0);

    tapButton(*settingsButton);
    EXPECT_TRUE(stage.global().isApplicationSoundEnabled());
    EXPECT_EQ(settingsButton->currentPage(), 1);
    EXPECT_EQ(pauseButton->currentPage(), 1);
}

// The store-only global object of the tests is an iPhone's: the stored choice becomes the
// volume at once and is not written again.
TEST_F(SettingsPage, OpeningWithSoundOffOnIosSilencesAtOnceWithoutWritingTheSetting) {
    ASSERT_TRUE(stage.global().isIos());
    store()["volume"] = 0;
    // Starts from full volume, so a volume of 0 after opening can only come from the stored
    // choice.
    stage.runtime().sound().setGlobalVolume(1);
    ZPGameUI::showMainSettings();
    EXPECT_DOUBLE_EQ(stage.runtime().sound().globalVolume(), 0);
    EXPECT_EQ(menu()->child<Clip>("btnSettingsToggleSound")->currentPage(), 2);
    EXPECT_EQ(stage.child<Clip>("pauseMenu")->child<Clip>("btnPauseMenuToggleSound")->currentPage(),
              2);
    // With no tween on the volume target, the 0 was set directly and is not a passing value of a
    // fade.
    EXPECT_FALSE(
        stage.runtime().tweens().isTweening(stage.runtime().sound().globalVolumeTarget().get()));
}

TEST_F(SettingsPage, BackGoesHomeAndEveryVisitRebuildsThePageFromTheStore) {
    open();
    // Besides choosing skin 2, this tap scrolls the body, which gives the scroll check at the end
    // something to undo.
    tap(cell("zpHeroOptions", 1));
    auto* back = menu()->child<Clip>("btn_back_from_settings_page");
    ASSERT_TRUE(back);
    tapButton(*back);
    EXPECT_EQ(menu()->currentPage(), 1);
    EXPECT_EQ(stage.global().getPreviousPageFrame(), 5);

    // Changed while the page is closed. Had the second visit reused the old cells, cell 1 would
    // still be active instead of cell 8.
    ZPThemeManager::getInstance().setHeroSkinIndex(9);
    open();
    EXPECT_EQ(activeCells("zpHeroOptions"), std::vector<int>{8});
    EXPECT_DOUBLE_EQ(bodyScroller()->scrollView()->scrollV(), 0);
}

}  // namespace
