/*
 * Drives a runtime by hand, feeds it touches, keys and focus changes, and compares the text the
 * recorder wrote with the driver commands expected. Time passes only when a test moves the real
 * clock and pumps the runtime, so the number of frames between inputs is exact. A session is used
 * in one order: start recording, step and send inputs, then end the recording, which yields the
 * finished script as lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/SessionRecorder.h"
#include "app/TouchPoints.h"
#include "platform/time/ManualClock.h"
#include "support/ScratchFolder.h"

using platform::Point;

namespace {

// A newline at the very end of the text adds no empty line, so the line counts below are counts of
// written lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A runtime whose manual clock steps in real time on a real clock the test moves, with a
// recorder writing into a string.
class RecordedSession {
public:
    // Members are initialized in the order they are declared, and options() reads both realClock
    // and scratch_, so these two must stay declared above runtime_.
    RecordedSession() : runtime_(options()) {}

    platform::Runtime& runtime() { return runtime_; }
    std::shared_ptr<platform::ManualClock> realClock = makeRealClock();
    // The loop wakes `ms` later in real time.
    void wakeAfter(double ms) {
        // The clock moves before the pump, because the runtime takes its steps from the time it
        // finds on this clock.
        realClock->advance(ms);
        runtime_.pumpRealtime();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) wakeAfter(runtime_.stage().frameMs());
    }
    void startRecording(std::vector<StateReporter> reporters = {}) {
        recorder_ =
            std::make_unique<SessionRecorder>(runtime_, out_, "1.2.3", std::move(reporters));
    }
    // Everything written, the session ended.
    std::vector<std::string> endRecording() {
        // Destroying the recorder is what writes the pending steps and the closing state, so the
        // text is read only after the reset.
        recorder_.reset();
        return linesOf(out_.str());
    }

private:
    static std::shared_ptr<platform::ManualClock> makeRealClock() {
        auto clock = std::make_shared<platform::ManualClock>();
        // A quarter of a second has an exact binary form, so the header can be compared as plain
        // text.
        clock->setUnixTime(1700000000.25);
        return clock;
    }
    platform::RuntimeOptions options() {
        platform::RuntimeOptions o;
        o.manualClock = true;
        o.stepsInRealTime = true;
        o.clock = realClock;
        o.silentSound = true;
        o.dataDir = scratch_.path() / "data";
        o.seed = 4242;
        return o;
    }

    ScratchFolder scratch_;
    platform::Runtime runtime_;
    std::ostringstream out_;
    // Declared last and so destroyed first: the recorder was given runtime_ and out_, and both are
    // still alive when it writes its end.
    std::unique_ptr<SessionRecorder> recorder_;
};

// The lines between the header (four lines) and the end (the state as a comment, then `state`).
std::vector<std::string> inputLines(const std::vector<std::string>& all) {
    // Four header lines and three closing ones make 7. A shorter text is returned whole, since the
    // two iterators would cross, and the failed comparison then shows what was written.
    if (all.size() < 7) return all;
    return {all.begin() + 4, all.end() - 3};
}

}  // namespace

TEST(SessionRecorder, WritesEachInputAsTheDriverCommandThatRepeatsIt) {
    using Play = std::function<void(platform::Runtime&)>;
    struct Case {
        const char* what;
        Play play;
        std::vector<std::string> lines;
    };
    auto touches = [](platform::Runtime& r) -> platform::TouchRouter& {
        return r.stage().touches();
    };
    const std::vector<Case> cases = {
        {"the mouse pressed and let go, the pointer still there",
         [&](auto& r) {
             // The mouse is passed as primary too, yet its line carries no "primary"; only the
             // finger in a later case gets that word.
             touches(r).touchBegin(kMouseTouchPoint, {100.5, 50.25}, true);
             touches(r).touchEnd(kMouseTouchPoint, {101, 50.25}, true);
         },
         {"down 0 100.5 50.25", "release 0 101 50.25"}},
        {"a hover and the pointer leaving",
         [&](auto& r) {
             touches(r).hover(kMouseTouchPoint, {0.1, 639.9});
             touches(r).leave(kMouseTouchPoint);
         },
         {"hover 0 0.1 639.9", "leave 0"}},
        {"a first finger is primary, a second is not",
         [&](auto& r) {
             touches(r).touchBegin(1, {10, 20}, true);
             touches(r).touchBegin(2, {30, 40}, false);
             touches(r).touchMove(2, {31, 41}, false);
         },
         {"down 1 10 20 primary", "down 2 30 40", "move 2 31 41"}},
        {"the wheel, a fraction of a notch",
         [&](auto& r) {
             touches(r).wheel({500, 400}, -0.5);
         },
         {"wheel 500 400 -0.5"}},
        {"keys, a name with a space among them",
         [&](auto& r) {
             r.application().keyDown("left shift");
             r.application().keyUp("space");
         },
         {"keydown left shift", "keyup space"}},
        {"the window losing and regaining the focus",
         [&](auto& r) {
             r.application().setActive(false);
             r.application().setActive(true);
         },
         {"deactivate", "activate"}},
        {"a key's tap on a control comes again from the key, so it is not written",
         [&](auto& r) {
             touches(r).touchBegin(kKeyboardTouchPoint, {5, 5}, true);
             touches(r).touchEnd(kKeyboardTouchPoint, {5, 5}, true);
             touches(r).leave(kKeyboardTouchPoint);
         },
         {}},
    };
    for (const auto& c : cases) {
        RecordedSession session;
        session.startRecording();
        session.steps(3);
        c.play(session.runtime());
        // Steps are gathered into one "frames" line that is written when an input comes. An input
        // after three steps gives "frames 3", its own lines and then "frames 2"; when nothing is
        // written for the input, the steps run together as 3 + 2 = "frames 5".
        std::vector<std::string> expected = {"frames 3"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        if (c.lines.empty()) expected.clear();
        // The steps after the last input are written when the session ends.
        session.steps(2);
        expected.push_back(c.lines.empty() ? "frames 5" : "frames 2");
        EXPECT_EQ(inputLines(session.endRecording()), expected) << c.what;
    }
}

TEST(SessionRecorder, StartsWithVersionSeedAndWallClockAndEndsWithTheState) {
    RecordedSession session;
    session.startRecording({[](nlohmann::json& state) { state["game"] = "reported"; }});
    session.steps(1);
    session.runtime().application().keyDown("p");
    // A stall of three seconds: the game goes on from where it was, and its wall clock is set
    // again to the real one, which the script repeats at that step.
    session.wakeAfter(3000);
    const auto lines = session.endRecording();
    // Four header lines, four for the session (two steps, a key, a clock setting) and three for
    // the end.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], "version 1.2.3");
    EXPECT_EQ(lines[2], "seed 4242");
    EXPECT_EQ(lines[3], "unixtime 1700000000.25");
    EXPECT_EQ(lines[4], "frames 1");
    EXPECT_EQ(lines[5], "keydown p");
    EXPECT_EQ(lines[6], "frames 1");
    ASSERT_EQ(lines[7].rfind("unixtime ", 0), 0u) << lines[7];
    // The number is compared exactly, so the written text must hold enough digits to read back as
    // the same double.
    EXPECT_EQ(std::stod(lines[7].substr(9)), session.realClock->unixTime());
    EXPECT_EQ(session.runtime().clock().unixTime(), session.realClock->unixTime());
    // The stall would hold 180 frames of 1000/60 ms but yields a single one, so with the first
    // step the game's clock stands at two frames, about 33.3 ms.
    EXPECT_DOUBLE_EQ(session.runtime().clock().nowMs(), 2 * 1000.0 / 60);
    // The state is written as a comment; substr(2) drops the "# " before the JSON.
    const auto ended = nlohmann::json::parse(lines[9].substr(2));
    EXPECT_EQ(ended["frames"], 2);
    EXPECT_EQ(ended["game"], "reported");
    EXPECT_EQ(lines[10], "state");
}
