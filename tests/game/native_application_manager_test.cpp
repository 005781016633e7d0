/*
 * Checks what NativeApplicationManager does when the application goes to the background, comes
 * back or gets a key press. Each test builds the runtime, then the ZPGlobal store, then asks for
 * the manager, and only then drives the runtime's application by hand. The order matters because
 * the manager remembers the stage's frame rate when it is created. Results are read from the
 * stage, the sound, the application and the broadcast events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MyConstants.h"
#include "common/MyEventBroadcuster.h"
#include "common/NativeApplicationManager.h"
#include "game/ZPGlobal.h"
#include "platform/events/KeyboardEvent.h"
#include "support/GlobalTestRuntime.h"

namespace {

// Collects the application events broadcast while it lives.
class BroadcastLog {
public:
    BroadcastLog() {
        for (const char* name :
             {MyConstants::APPLICATION_ACTIVATED, MyConstants::APPLICATION_DEACTIVATED}) {
            // The handler keeps a pointer to this log, so the log must stay at one address while
            // subscribed.
            listeners_.push_back(MyEventBroadcuster::instance().addEventListener(
                name, [this](platform::Event& e) { events.push_back(e.type()); }));
        }
    }
    std::vector<std::string> events;

private:
    // Declared after events, so the subscriptions are destroyed before the vector their handlers
    // write to.
    std::vector<platform::Subscription> listeners_;
};

struct Background {
    const char* name;
    bool soundOn;
};

class NativeApplicationBackground : public testing::TestWithParam<Background> {};

TEST_P(NativeApplicationBackground, StopsFramesAndSilencesOnlyAnAudibleGame) {
    GlobalTestRuntime t;
    platform::Runtime& runtime = t.runtime();
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    const bool soundOn = GetParam().soundOn;
    // The stored volume and the live one are set alike, so each case is a game that is plainly
    // audible or plainly silent.
    global.sharedGameObj->data()["volume"] = soundOn ? 1 : 0;
    runtime.sound().setGlobalVolume(soundOn ? 1 : 0);
    NativeApplicationManager::instance(runtime.stage());
    BroadcastLog broadcast;

    runtime.application().setActive(false);
    EXPECT_EQ(runtime.stage().frameRate(), 0);
    EXPECT_EQ(runtime.sound().globalVolume(), 0);
    const auto framesBefore = runtime.stage().frameCount();
    // At frame rate 0 half a second of manual time must add no frame; at 60 it would add about
    // thirty.
    runtime.advanceManual(500);
    EXPECT_EQ(runtime.stage().frameCount(), framesBefore);

    runtime.application().setActive(true);
    EXPECT_EQ(runtime.stage().frameRate(), 60);
    // A game that was silent before must still be silent after coming back.
    EXPECT_EQ(runtime.sound().globalVolume(), soundOn ? 1 : 0);
    EXPECT_TRUE(runtime.application().keepAwake());
    EXPECT_EQ(broadcast.events, (std::vector<std::string>{MyConstants::APPLICATION_DEACTIVATED,
                                                          MyConstants::APPLICATION_ACTIVATED}));
}

INSTANTIATE_TEST_SUITE_P(Table, NativeApplicationBackground,
                         testing::Values(Background{"SoundOn", true},
                                         Background{"SoundOff", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(NativeApplicationManager, TheFrameRateRestoredIsTheOneAtCreation) {
    GlobalTestRuntime t;
    platform::Runtime& runtime = t.runtime();
    ZPGlobal::createWithStoreOnlyForTests();
    runtime.stage().setFrameRate(30);
    NativeApplicationManager& manager = NativeApplicationManager::instance(runtime.stage());
    // The rate is changed after creation, and asking for the manager again returns the same object
    // without noting the 24. The return from the background therefore gives 30.
    runtime.stage().setFrameRate(24);
    EXPECT_EQ(&NativeApplicationManager::instance(runtime.stage()), &manager);
    runtime.application().setActive(false);
    runtime.application().setActive(true);
    EXPECT_EQ(runtime.stage().frameRate(), 30);
}

TEST(NativeApplicationManager, OnlyTheBackKeyQuits) {
    GlobalTestRuntime t;
    platform::Runtime& runtime = t.runtime();
    ZPGlobal::createWithStoreOnlyForTests();
    NativeApplicationManager::instance(runtime.stage());
    // Even a listener that keeps the key from its default action cannot stop the back key.
    runtime.application().addLifetimeListener<platform::KeyboardEvent>(
        platform::KeyboardEvent::KEY_DOWN,
        [](platform::KeyboardEvent& key) { key.preventDefault(); });
    // Another key goes first, to show that a key press by itself does not ask to quit.
    runtime.application().keyDown("escape");
    EXPECT_FALSE(runtime.application().quitRequested());
    runtime.application().keyDown(platform::KeyboardEvent::BACK);
    EXPECT_TRUE(runtime.application().quitRequested());
}

}  // namespace
