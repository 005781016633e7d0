/*
 * Runs the game's one-time initialisation on a real stage and checks what it leaves behind: log
 * lines, music, sound volume, labels, listeners and the home page. The fixture loads the sounds
 * but does not initialise, so a test can first prepare stored choices, a theme or a control's own
 * listener and then call initGame(). Music is followed in two ways, through the recorded playbacks
 * and through the channel kept in the game's variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/MyConstants.h"
#include "common/MyEventBroadcuster.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/events/TouchEvent.h"
#include "support/RunStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

constexpr int kEndless = 1000000000;

// The real stage and sounds at start-up, before the game's one-time initialisation.
class GameInit : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running on a stage that is not ready.
    void SetUp() override {
        ASSERT_TRUE(stage.ready());
        stage.loadSounds();
    }

    // Counts whole lines that are equal, not lines that merely contain the text.
    int logged(const std::string& line) const {
        return static_cast<int>(std::count(stage.lines().begin(), stage.lines().end(), line));
    }
    // Reading empties the record, so each call returns only what has started since the one before.
    std::vector<platform::PlaybackRecord> playbacks() {
        return stage.runtime().sound().takeRecordedPlaybacks();
    }
    std::shared_ptr<platform::Clip> clip(const std::string& name) {
        return stage.child<platform::Clip>(name);
    }
    // The pointer is not owned: it is null when the holder or the child is missing, and otherwise
    // lives as long as the stage keeps the child.
    platform::DisplayObject* control(const char* parent, const char* name) {
        const auto holder = clip(parent);
        return holder ? holder->getChildByName(name) : nullptr;
    }
    // The record expected when the theme's music starts with no volume given: from 60 ms in, with
    // the endless loop count.
    static platform::PlaybackRecord music(const std::string& name) {
        return {name, 0.14, 60, kEndless};
    }

    RunStage stage;
};

TEST_F(GameInit, RunsOnceAndRefusesASecondTime) {
    stage.initGame();
    EXPECT_EQ(logged(">>>> >>>> >>>> >>>> >>>> INIT"), 1);
    EXPECT_EQ(logged("The game has been already initialized"), 0);
    const auto musicChannel = stage.vars().channel;
    ASSERT_TRUE(musicChannel);
    // Drops the start of the music from the first run, so the check for no playbacks below sees
    // the second run only.
    playbacks();

    stage.initGame();
    EXPECT_EQ(logged("The game has been already initialized"), 1);
    EXPECT_EQ(logged(">>>> >>>> >>>> >>>> >>>> INIT"), 1);
    EXPECT_TRUE(playbacks().empty());
    EXPECT_EQ(stage.vars().channel, musicChannel);
    EXPECT_TRUE(musicChannel->isPlaying());
}

// The refused attempt must leave nothing half done, neither music nor listeners, and must not
// count as the one initialisation. The later call therefore runs in full, and the INIT line, which
// is written before the refusal, appears twice.
TEST_F(GameInit, WithoutTheRootClipItIsRefusedAndCanRunLater) {
    const auto root = stage.global().mainTimeLine;
    stage.global().mainTimeLine = nullptr;
    stage.initGame();
    // Put back before any check, as the lookups on the stage and the second attempt need the root
    // clip.
    stage.global().mainTimeLine = root;

    const auto& lines = stage.lines();
    const auto init = std::find(lines.begin(), lines.end(), ">>>> >>>> >>>> >>>> >>>> INIT");
    ASSERT_NE(init, lines.end());
    // Searched from the INIT line on, so the same message from an earlier step cannot satisfy the
    // check.
    EXPECT_NE(std::find(init, lines.end(),
                        "Probably the global class manager has not been initialized yet"),
              lines.end());
    EXPECT_TRUE(playbacks().empty());
    EXPECT_FALSE(stage.vars().channel);
    EXPECT_FALSE(stage.child("btnPauseMenu")->hasEventListener(platform::TouchEvent::TOUCH_TAP));

    stage.initGame();
    EXPECT_EQ(logged("The game has been already initialized"), 0);
    EXPECT_EQ(logged(">>>> >>>> >>>> >>>> >>>> INIT"), 2);
    EXPECT_EQ(playbacks().size(), 1u);
    EXPECT_TRUE(stage.child("btnPauseMenu")->hasEventListener(platform::TouchEvent::TOUCH_TAP));
}

struct SoundStateCase {
    int stored;
    double volume;
    int togglePage;
};

// gtest finds this by the argument's type and uses it to name the case in a failure; otherwise it
// would print the struct's bytes.
void PrintTo(const SoundStateCase& c, std::ostream* os) {
    *os << "stored " << c.stored;
}

class GameInitSoundState : public GameInit, public testing::WithParamInterface<SoundStateCase> {};

TEST_P(GameInitSoundState, FollowsTheStoredChoiceAtOnce) {
    const SoundStateCase c = GetParam();
    stage.global().sharedGameObj->data()[ZPGlobal::ZP_INT_SRD_OBJ_KEY_SOUND_STATE] = c.stored;
    // Neither 0 nor 1, so in both cases the expected volume can only come from the initialisation.
    stage.runtime().sound().setGlobalVolume(0.5);
    stage.initGame();
    EXPECT_DOUBLE_EQ(stage.runtime().sound().globalVolume(), c.volume);
    // The cast gives null both for a missing control and for one that is not a clip with pages.
    auto* toggle = dynamic_cast<platform::Clip*>(control("pauseMenu", "btnPauseMenuToggleSound"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->currentPage(), c.togglePage);
}

INSTANTIATE_TEST_SUITE_P(StoredChoice, GameInitSoundState,
                         testing::Values(SoundStateCase{0, 0, 2}, SoundStateCase{1, 1, 1}));

TEST_F(GameInit, TopBarAndInfoLabelsTakeTheirSizesAndInsets) {
    const auto bullets = stage.child<ZPBmpFontTextField>("txt_bullets");
    ASSERT_TRUE(bullets);
    // Stands for a label that already has an inset of its own: it must keep 17, while the others
    // end up with 5.
    bullets->setLeftInset(17);
    stage.initGame();

    struct Label {
        const char* name;
        int fontSize;
        int leftInset;
    };
    const Label labels[] = {
        {"txt_score", 64, 5},           {"txt_lives", 42, 5},   {"txt_magnets", 42, 5},
        {"txt_bullets", 42, 17},        {"txt_charges", 42, 5}, {"txt_godmodes", 42, 5},
        {"txt_coin_generators", 42, 5},
    };
    for (const Label& label : labels) {
        SCOPED_TRACE(label.name);
        const auto field = stage.child<ZPBmpFontTextField>(label.name);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->fontSize(), label.fontSize);
        EXPECT_EQ(field->leftInset(), label.leftInset);
    }
    const auto info = stage.child<ZPBmpFontTextField>("info_zp");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fontSize(), 64);
    EXPECT_EQ(info->centerX(), ZPGameUtils::zpStageWidth() / 2);
    EXPECT_FALSE(info->visible());
}

// Each control is checked before and after, since a listener that was there from the start would
// make the second check prove nothing.
TEST_F(GameInit, InGameControlsAndApplicationEventsGetTheirHandlers) {
    using platform::TouchEvent;
    struct Control {
        const char* parent;  // none: a child of the root clip
        const char* name;
        const char* type;
    };
    const Control controls[] = {
        {nullptr, "btnPauseMenu", TouchEvent::TOUCH_TAP},
        {nullptr, "mess_zp", TouchEvent::TOUCH_TAP},
        {"pauseMenu", "btnPauseMenuResumeGame", TouchEvent::CLICK},
        {"pauseMenu", "btnPauseMenuToggleSound", TouchEvent::CLICK},
        {"pauseMenu", "btnPauseMenuLeaveGame", TouchEvent::CLICK},
        {"continueGameMenu", "btnContinueUsingLife", TouchEvent::CLICK},
        {"continueGameMenu", "btnCloseGameSession", TouchEvent::CLICK},
    };
    const auto find = [this](const Control& c) {
        // The raw pointer outlives the temporary shared pointer because the root clip holds the
        // child.
        return c.parent ? control(c.parent, c.name) : stage.child(c.name).get();
    };
    for (const Control& c : controls) {
        ASSERT_TRUE(find(c)) << c.name;
        EXPECT_FALSE(find(c)->hasEventListener(c.type)) << c.name;
    }
    EXPECT_FALSE(stage.global().hasEventListener(MyConstants::ON_MENU_PAGE_CHANGED));

    stage.initGame();
    for (const Control& c : controls) {
        EXPECT_TRUE(find(c)->hasEventListener(c.type)) << c.name;
    }
    EXPECT_TRUE(stage.global().hasEventListener(MyConstants::ON_MENU_PAGE_CHANGED));
}

// The resume button gets its own click listener before the initialisation, which then leaves the
// button alone: the click reaches that listener once and the game stays paused.
TEST_F(GameInit, WiredHandlersReachTheRunAndABoundControlKeepsItsOwn) {
    using platform::TouchEvent;
    const auto tap = [](platform::DisplayObject* target, const char* type) {
        TouchEvent event(type, true, 0, true, {0, 0});
        target->dispatchEvent(event);
    };
    auto* resume = control("pauseMenu", "btnPauseMenuResumeGame");
    ASSERT_TRUE(resume);
    int ownClicks = 0;
    resume->addLifetimeListener(TouchEvent::CLICK, [&ownClicks](platform::Event&) { ++ownClicks; });
    stage.initGame();
    ZPGlobal& global = stage.global();
    global.playerIsPlaying = true;

    tap(stage.child("btnPauseMenu").get(), TouchEvent::TOUCH_TAP);
    EXPECT_TRUE(global.game_paused);
    tap(resume, TouchEvent::CLICK);
    EXPECT_EQ(ownClicks, 1);
    EXPECT_TRUE(global.game_paused);  // the game's resume handler was not added beside it

    // Cleared by hand, so the pause seen next must come from the deactivation event.
    global.game_paused = false;
    MyEventBroadcuster::instance().dispatchMyEvent(MyConstants::APPLICATION_DEACTIVATED);
    EXPECT_TRUE(global.game_paused);
}

// Changing the theme is enough to stop the old channel and start the new music; the test does not
// ask for the restart itself.
TEST_F(GameInit, ThemeMusicPlaysEndlessAndRestartsOnATheme) {
    ZPThemeManager& themes = ZPThemeManager::getInstance();
    const std::string firstMusic = themes.getBackgroundThemeSound();
    stage.initGame();
    EXPECT_EQ(playbacks(), std::vector{music(firstMusic)});
    EXPECT_EQ(stage.vars().snd, firstMusic);
    const auto first = stage.vars().channel;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isPlaying());

    ASSERT_TRUE(themes.setThemeIndex(ZPThemeManager::ZP_THEME_SPACE));
    const std::string spaceMusic = themes.getBackgroundThemeSound();
    // With the same music in both themes the switch could not be told from no switch at all.
    ASSERT_NE(spaceMusic, firstMusic);
    EXPECT_EQ(playbacks(), std::vector{music(spaceMusic)});
    EXPECT_FALSE(first->isPlaying());
    ASSERT_TRUE(stage.vars().channel);
    EXPECT_TRUE(stage.vars().channel->isPlaying());
    EXPECT_EQ(stage.vars().snd, spaceMusic);
}

// Called without initGame(), so the restart depends only on the loaded sounds. The old channel has
// to stop, or two pieces of music would play over each other.
TEST_F(GameInit, MusicRestartReplacesThePlayingChannelAtTheGivenVolume) {
    ZPGameInitializers::setUpdateGameThemeMusic();
    const auto first = stage.vars().channel;
    ASSERT_TRUE(first);
    ZPGameInitializers::setUpdateGameThemeMusic(0.5);
    EXPECT_FALSE(first->isPlaying());
    ASSERT_TRUE(stage.vars().channel);
    EXPECT_NE(stage.vars().channel, first);
    EXPECT_DOUBLE_EQ(stage.vars().channel->volume(), 0.5);
    const auto played = playbacks();
    ASSERT_EQ(played.size(), 2u);
    // The given volume changes neither the start position nor the loop count.
    EXPECT_EQ(played[1].startMs, 60);
    EXPECT_EQ(played[1].loops, kEndless);
}

TEST_F(GameInit, ShowsTheHomePageInTheStoredTheme) {
    ZPThemeManager& themes = ZPThemeManager::getInstance();
    // Chosen before the initialisation, so the background page and the score's colour must follow
    // the theme already set.
    ASSERT_TRUE(themes.setThemeIndex(ZPThemeManager::ZP_THEME_DESERT));
    stage.initGame();

    const auto menu = ZPGameUtils::zpGameMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(menu->currentPage(), ZPGlobal::ZP_FRAME_HOME_PAGE);
    const auto background = clip("zp_fixed_bg");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->currentPage(), themes.getFixedBackgroundFrameIndex());
    const auto score = stage.child<ZPBmpFontTextField>("txt_score");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->textColor(), themes.getTextColor());
}

}  // namespace
