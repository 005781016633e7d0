/*
 * Plays the game through a virtual controller and checks the state it reports. Each test first
 * writes its complete script, naming the commands whose answers it needs, then PadRun runs the
 * program once and looks those answers up by name. The checks thus come after the whole run and
 * compare snapshots taken along the way. Exit code and number of answers are checked before the
 * rest, because names are resolved by position and a run cut short would lack the later answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/RefusingLoopbackPort.h"
#include "DriverScript.h"
#include "GameInstall.h"

using nlohmann::json;

namespace {

// Runs a script with the driver's virtual controller, which SDL announces, maps and reports as
// it does a plugged-in one.
class PadRun {
public:
    // Runs the script to its end, so commands added to it afterwards have no effect on the
    // answers.
    explicit PadRun(const DriverScript& script) : script_(script) {
        EXPECT_TRUE(backend_.bound());
        run_ = install_.start(script.commands());
    }
    const ProgramRun& run() const { return run_; }
    // Turns a command's name into its position in the script, which is also the position of its
    // answer; at() throws if the program stopped before reaching it.
    const json& operator[](const std::string& name) const {
        return run_.answers.at(static_cast<std::size_t>(script_.indexOf(name)));
    }

private:
    // Only a reference: the script must outlive this object, since looking up an answer asks it
    // for the position.
    const DriverScript& script_;
    platform::test::RefusingLoopbackPort backend_;
    // Must stay declared after backend_: members are initialized in that order, and this one needs
    // the port's address.
    GameInstall install_{backend_.url("/1/")};
    ProgramRun run_;
};

// Adds two commands, and so two answers, with no frame in between: the button goes down and up at
// the same moment of the game's clock.
void press(DriverScript& s, const std::string& button) {
    s.add("pad press " + button);
    s.add("pad release " + button);
}

TEST(GamepadRun, HoldingSouthClimbsAShoulderFiresStartPausesAndUnpluggingPauses) {
    DriverScript s;
    s.add("frames 60");
    s.add("plugged", "pad plug");
    // South on the home page presses play; the countdown runs out before the next state.
    press(s, "a");
    s.add("frames 300");
    // The baseline for height and bullets, taken before any button is pressed in the run.
    s.add("started", "state");
    s.add("pad press a");
    s.add("frames 30");
    s.add("holding", "state");
    s.add("pad release a");
    s.add("frames 5");
    s.add("let go", "state");
    s.add("pad axis righttrigger 32767");
    s.add("frames 10");
    s.add("trigger", "state");
    // Let go before the shoulder is pressed, so that "fired" can also show that a shot does not
    // hold the cat up.
    s.add("pad axis righttrigger 0");
    press(s, "rightshoulder");
    s.add("frames 2");
    s.add("fired", "state");
    press(s, "start");
    // Asked without running a frame: the pause must take effect with the key itself. The same goes
    // for the state after unplugging.
    s.add("paused", "state");
    press(s, "start");
    s.add("resumed", "state");
    // Unplugged in the middle of a hold: the run pauses and the cat is let go.
    s.add("pad axis righttrigger 32767");
    s.add("unplugged", "pad unplug");
    s.add("after unplug", "state");

    PadRun run(s);
    ASSERT_EQ(run.run().exitCode, 0) << run.run().log;
    ASSERT_EQ(run.run().answers.size(), s.commands().size()) << run.run().log;
    EXPECT_EQ(run["plugged"]["gamepads"], 1) << run.run().log;

    const json& started = run["started"];
    ASSERT_TRUE(started["zpGlobal"]["playerIsPlaying"]);
    EXPECT_FALSE(started["zpGameVars"]["mouse_down"]);
    const json& holding = run["holding"];
    EXPECT_TRUE(holding["zpGameVars"]["mouse_down"]);
    // Height is measured downwards, so climbing makes y smaller; the 20 px margin keeps a slight
    // drift from passing as a climb.
    EXPECT_LT(holding["hero"]["y"].get<double>(), started["hero"]["y"].get<double>() - 20)
        << "the cat climbs while south is held";
    EXPECT_FALSE(run["let go"]["zpGameVars"]["mouse_down"]);
    EXPECT_TRUE(run["trigger"]["zpGameVars"]["mouse_down"]);

    const json& fired = run["fired"];
    EXPECT_FALSE(fired["zpGameVars"]["mouse_down"]);
    // One bullet fewer than at the start also shows that the earlier presses of south in the run
    // fired none; the list below counts the bullets in flight.
    EXPECT_EQ(fired["counts"]["bullets"].get<int>(), started["counts"]["bullets"].get<int>() - 1);
    EXPECT_GE(fired["zpGameVars"]["lists"]["bullets"].get<int>(), 1);

    EXPECT_TRUE(run["paused"]["zpGlobal"]["game_paused"]);
    EXPECT_FALSE(run["resumed"]["zpGlobal"]["game_paused"]);
    EXPECT_EQ(run["unplugged"]["gamepads"], 0);
    const json& unplugged = run["after unplug"];
    EXPECT_TRUE(unplugged["zpGlobal"]["playerIsPlaying"]);
    EXPECT_TRUE(unplugged["zpGlobal"]["game_paused"]);
    EXPECT_FALSE(unplugged["zpGameVars"]["mouse_down"]);
}

TEST(GamepadRun, OnTheMenuPagesSouthPlaysAndEastGoesHomeOrBack) {
    DriverScript s;
    s.add("frames 60");
    s.add("pad plug");
    // East on the home page has nowhere to go.
    press(s, "b");
    s.add("frames 10");
    s.add("home", "state");
    s.add("tap mess_zp.btn_home_settings");
    s.add("frames 30");
    s.add("settings", "state");
    press(s, "b");
    s.add("frames 30");
    s.add("back", "state");
    // A run the cat sinks out of: south takes the offer to continue with a life, east turns the
    // next one down, which ends the run on the end-of-game page.
    press(s, "a");
    // Nothing is held for these frames, so the cat sinks and the offer to continue is open when
    // the state is taken.
    s.add("frames 600");
    s.add("first death", "state");
    press(s, "a");
    s.add("frames 10");
    s.add("continued", "state");
    s.add("frames 900");
    // East sends both the back key and the tap of finger 3, back first. The offer is therefore
    // turned down before the finger is tapped, which the unchanged godModes count confirms.
    press(s, "b");
    s.add("frames 60");
    s.add("end", "state");
    press(s, "a");
    s.add("frames 10");
    s.add("again", "state");
    s.add("frames 600");
    // The second offer is closed by a tap on its button, so that the next press of east is tested
    // on the end-of-game page alone.
    s.add("tap continueGameMenu.btnCloseGameSession");
    s.add("frames 60");
    s.add("second end", "state");
    press(s, "b");
    s.add("frames 10");
    s.add("gone home", "state");

    PadRun run(s);
    ASSERT_EQ(run.run().exitCode, 0) << run.run().log;
    ASSERT_EQ(run.run().answers.size(), s.commands().size()) << run.run().log;
    auto page = [&run](const std::string& name) { return run[name]["menu"]["page"].get<int>(); };
    EXPECT_EQ(page("home"), 1);
    EXPECT_TRUE(run["home"]["menu"]["visible"]);
    EXPECT_EQ(page("settings"), 5);
    EXPECT_EQ(page("back"), 1);
    EXPECT_FALSE(run["first death"]["zpGlobal"]["playerIsPlaying"]);
    EXPECT_EQ(run["continued"]["counts"]["lives"].get<int>(),
              run["first death"]["counts"]["lives"].get<int>() - 1);
    EXPECT_EQ(page("end"), 2);
    EXPECT_TRUE(run["end"]["menu"]["visible"]);
    // Still 1 although the run was continued after a death: going on with a life is the same run,
    // and only the new start below makes it 2.
    EXPECT_EQ(run["end"]["zpGlobal"]["playedTimes"], 1);
    // East's finger tap came after the run had closed, and reached no finger.
    EXPECT_EQ(run["end"]["counts"]["godModes"], run["first death"]["counts"]["godModes"]);
    EXPECT_TRUE(run["again"]["zpGlobal"]["playerIsPlaying"]);
    EXPECT_EQ(run["again"]["zpGlobal"]["playedTimes"], 2);
    EXPECT_EQ(page("second end"), 2);
    EXPECT_EQ(page("gone home"), 1);
    EXPECT_TRUE(run["gone home"]["menu"]["visible"]);
}

// The first command comes before the pad is plugged in, the others after. The last press must
// succeed with one gamepad counted, which shows that the refused second plug neither added a pad
// nor removed the first.
TEST(GamepadRun, BadPadCommandsAreRefusedAndTheDriverGoesOn) {
    DriverScript s;
    s.add("no pad", "pad press a");
    s.add("pad plug");
    s.add("twice", "pad plug");
    s.add("button", "pad press z");
    s.add("range", "pad axis righttrigger -1");
    s.add("words", "pad wiggle");
    s.add("still", "pad press a");

    PadRun run(s);
    ASSERT_EQ(run.run().exitCode, 0) << run.run().log;
    for (const char* refused : {"no pad", "twice", "button", "range", "words"}) {
        EXPECT_TRUE(run[refused].contains("error")) << refused << ": " << run[refused];
    }
    EXPECT_EQ(run["still"]["gamepads"], 1);
}

}  // namespace
