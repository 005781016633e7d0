/*
 * Drives the whole program through its menus with scripted taps, then checks the answers, the hero
 * and controller on screen, and the stored settings. Each test binds a loopback port, builds a
 * GameInstall on its address and passes a list of commands to one start. The answers come back in
 * command order, so a check finds its answer by the command's position, either as a plain index or
 * through the label given to DriverScript. The settings test starts the same install twice, since
 * only a second start shows that the choices were saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../platform/support/RefusingLoopbackPort.h"
#include "DriverScript.h"
#include "GameInstall.h"

using nlohmann::json;

namespace {

// The option at position k of one of the settings body's lists.
std::string option(const std::string& list, int k) {
    // Cells have no names, so the path picks them by "#" and a position counted from zero:
    // option("zpHeroOptions", 3) ends in "zpHeroOptions.zpScrollView.#0.#3", the fourth cell.
    return "mess_zp.zpCollectionScrolls.zpScrollView.#0." + list + ".zpScrollView.#0.#" +
           std::to_string(k);
}

const std::string kBody = "mess_zp.zpCollectionScrolls.zpScrollView.#0.";

// The page shown by the first child of a dumped clip.
int firstChildPage(const json& node) {
    // A first child without a page counts as page 0, which fails the comparison with 4 instead of
    // throwing. The clip must have at least one child, because indexing a const array is not
    // checked.
    return node["children"][0].value("page", 0);
}

TEST(MenuPagesRun, ChoicesMadeOnTheSettingsPageShowInTheNextRunAndStayStored) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));

    DriverScript s;
    s.add("frames 90");
    s.add("open", "tap mess_zp.btn_home_settings");
    s.add("frames 10");
    s.add("skin", "tap " + option("zpHeroOptions", 3));
    s.add("theme", "tap " + option("zpThemeOptions", 2));
    // The weapons and the controller sides lie below: the wheel brings them up.
    s.add("wheel 500 400 2");
    // The taps below aim at options that the wheel has to bring up first, so time must pass
    // between the two.
    s.add("ms 600");
    s.add("weapon", "tap " + option("zpWeaponOption", 2));
    s.add("left side", "tap " + kBody + "zpOptControllerLeft");
    s.add("chosen", "state");
    s.add("hero before run", "dump hero.character");
    s.add("cells", "dump " + kBody + "zpWeaponOption.zpScrollView.#0");
    s.add("back", "tap mess_zp.btn_back_from_settings_page");
    s.add("home", "state");
    s.add("tap mess_zp.btn_home_start");
    s.add("ms 3300");
    s.add("key 1");
    s.add("frames 1");
    s.add("run", "state");
    s.add("hero", "dump hero.character");
    s.add("world", "dump zp_fixed_bg");
    s.add("controller", "dump gameFingerprint");
    s.add("weapon image", "dump gameFingerprint.finger0.zp_custom_img_container");
    s.add("store", "store");

    ProgramRun run = install.start(s.commands());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The lookup below uses a command's index as its answer's index, so this holds only if every
    // command was answered.
    ASSERT_EQ(run.answers.size(), s.commands().size()) << run.log;
    // The explicit return type keeps this a reference into run.answers; without it the lambda
    // would return a copy. The references taken below stay valid as long as run is left unchanged.
    auto answer = [&](const std::string& name) -> const json& {
        return run.answers.at(s.indexOf(name));
    };

    EXPECT_EQ(answer("open")["target"], "btn_home_settings");
    for (const char* tap : {"skin", "theme", "weapon"}) {
        EXPECT_EQ(answer(tap)["target"], "") << tap << ": an option cell has no name";
    }
    EXPECT_EQ(answer("left side")["target"], "zpOptControllerLeft");
    const json& chosen = answer("chosen");
    // Skins and themes count from 1 but weapons from 0: position 3 gives skin 4 and position 2
    // gives theme 3, while position 2 gives weapon 2.
    EXPECT_EQ(chosen["skin"], 4);
    EXPECT_EQ(chosen["theme"], 3);
    EXPECT_EQ(chosen["weapon"], 2);
    // The skin is on the hero at once, before any run.
    EXPECT_EQ(firstChildPage(answer("hero before run")), 4);

    // One weapon cell shows its tick: the one tapped.
    const json& cells = answer("cells")["children"];
    ASSERT_EQ(cells.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // A cell with no green_tick part counts as unticked, so the check holds whether the tick
        // is hidden or absent.
        bool ticked = false;
        for (const auto& part : cells[k]["children"]) {
            if (part["name"] == "green_tick") ticked = part["visible"];
        }
        EXPECT_EQ(ticked, k == 2) << k;
    }

    EXPECT_EQ(answer("back")["target"], "btn_back_from_settings_page");
    EXPECT_EQ(answer("home")["menu"]["page"], 1);

    const json& playing = answer("run");
    EXPECT_EQ(playing["zpGlobal"]["playerIsPlaying"], true);
    // Weapon 3 costs three bullets a shot.
    EXPECT_EQ(playing["counts"]["bullets"], 12);
    // The shot is a single entry in the list, although it takes three from the count.
    EXPECT_EQ(playing["zpGameVars"]["lists"]["bullets"], 1);
    EXPECT_EQ(answer("weapon image")["children"][0]["class"], "Weapon3_fingerprint");
    EXPECT_EQ(firstChildPage(answer("hero")), 4);
    EXPECT_EQ(answer("world")["page"], 3);
    // With the left side chosen the controller is mirrored, hence the negative scale.
    EXPECT_EQ(answer("controller")["scaleX"], -1);
    EXPECT_EQ(answer("controller")["x"], 260);

    const json& store = answer("store");
    EXPECT_EQ(store["zp_cfg_weapons"]["zp_selected_weapon"], 2);
    EXPECT_EQ(store["finger_ctrl_position"], 1);
    // Theme and skin are stored as strings, not as plain numbers like the weapon. Only the type is
    // checked here; the values are proved by the second start below.
    EXPECT_TRUE(store["zp_thm_mgr"]["zp_thm_ix"].is_string());
    EXPECT_TRUE(store["zp_thm_mgr"]["zp_hero_skin_ix"].is_string());

    // The next start reads every choice back from what was saved.
    ProgramRun again = install.start({"frames 2", "state"});
    // The second run uses the same install, and so the same saved data. Its state is answer 1,
    // after the one for the frames.
    ASSERT_EQ(again.exitCode, 0) << again.log;
    ASSERT_EQ(again.answers.size(), 2u) << again.log;
    EXPECT_EQ(again.answers[1]["skin"], 4);
    EXPECT_EQ(again.answers[1]["theme"], 3);
    EXPECT_EQ(again.answers[1]["weapon"], 2);
    EXPECT_EQ(install.savedStore()["finger_ctrl_position"], 1);
}

// One row of the table; the platform is both the start option and the name of the test.
struct SoundCase {
    const char* platform;
    // Android writes the stored choice again, which fades the volume toward it.
    bool writesAgain;
};

class OpeningWithSoundOff : public testing::TestWithParam<SoundCase> {};

TEST_P(OpeningWithSoundOff, SilencesAtOnceAndShowsBothSoundButtonsOff) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));
    // The preset has to come before the start, so that the program finds the volume already stored
    // when it opens.
    install.preset({{"volume", 0}});

    ProgramRun run = install.start(
        {"frames 60", "tap mess_zp.btn_home_settings", "state",
         "dump mess_zp.btnSettingsToggleSound", "dump pauseMenu.btnPauseMenuToggleSound", "store"},
        GetParam().platform);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 6u) << run.log;
    const json& opened = run.answers[2];
    EXPECT_EQ(opened["menu"]["page"], 5);
    EXPECT_EQ(opened["sound"]["volume"], 0);
    // On Android a fade is under way here, yet the volume already reads 0, so nothing is heard
    // while it runs.
    EXPECT_EQ(opened["sound"]["fading"], GetParam().writesAgain);
    EXPECT_EQ(run.answers[3]["page"], 2);
    // The pause menu has not been opened in this script, yet its button must already agree with
    // the one on the settings page.
    EXPECT_EQ(run.answers[4]["page"], 2);
    EXPECT_EQ(run.answers[5]["volume"], 0);
}

// The platform string becomes the test name's suffix, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, OpeningWithSoundOff,
                         testing::Values(SoundCase{"ios", false}, SoundCase{"android", true}),
                         [](const auto& c) { return std::string(c.param.platform); });

TEST(MenuPagesRun, TheHowToPlayScreensLeadToPlayNowWhichStartsARun) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));

    DriverScript s;
    s.add("frames 90");
    s.add("tap mess_zp.btn_home_how_to_play");
    s.add("first", "dump mess_zp.htp_pager");
    s.add("dead left", "tap mess_zp.btn_htp_page_left");
    // Four taps lead from page 1 to the last page. The check compares page with pages, so a pager
    // that grows longer fails until more taps are added here.
    for (int i = 0; i < 4; ++i) s.add("tap mess_zp.btn_htp_page_right");
    s.add("last", "dump mess_zp.htp_pager");
    s.add("right arrow", "dump mess_zp.btn_htp_page_right");
    s.add("play now", "tap mess_zp.btnPlayNow");
    s.add("started", "state");

    ProgramRun run = install.start(s.commands());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), s.commands().size()) << run.log;
    auto answer = [&](const std::string& name) -> const json& {
        return run.answers.at(s.indexOf(name));
    };
    EXPECT_EQ(answer("first")["page"], 1);
    // A disabled arrow takes no touch: the tap lands on what lies below it.
    EXPECT_NE(answer("dead left")["target"], "btn_htp_page_left");
    EXPECT_EQ(answer("last")["page"], answer("last")["pages"]);
    EXPECT_EQ(answer("right arrow")["page"], 2);
    EXPECT_EQ(answer("play now")["target"], "btnPlayNow");
    EXPECT_EQ(answer("started")["zpGlobal"]["playerIsPlaying"], true);
    EXPECT_EQ(answer("started")["menu"]["visible"], false);
}

}  // namespace
