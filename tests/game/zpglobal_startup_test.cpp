/*
 * Runs the full start-up through ZPGlobal::getInstance against an offline backend and checks
 * device detection, the link to the stage, pausing in the background and the order in which
 * services start. Each scenario builds its backend and runtime, starts the game and copies the
 * findings into a JSON value, so the checks work on plain data after the runtime is gone. The
 * order is read from two traces, the log lines and the log of native calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "common/ios/GameCenterManager.h"
#include "game/ZPGlobal.h"
#include "support/FakeHalves.h"
#include "support/GlobalTestRuntime.h"
#include "support/OfflineBackend.h"

namespace {

using nlohmann::json;

// Starts the game on a root clip that is the stage's root or lies elsewhere, and reports what
// the start-up made of it.
json startUp(const std::string& manufacturer, bool onStage) {
    // Declared before the runtime so that it is destroyed after it, and is still there for as long
    // as the runtime lives.
    OfflineBackend backend;
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Works, manufacturer);
    platform::Runtime& runtime = t.runtime();
    auto root = std::make_shared<platform::Clip>();
    // Has to happen before getInstance, which decides during start-up which stage the root clip
    // belongs to.
    if (onStage) runtime.stage().setRoot(root);

    ZPGlobal& global = ZPGlobal::getInstance(root);
    // Only the first call's clip counts. This second call passes another one and must still return
    // the same object, with mainTimeLine on the first root.
    ZPGlobal& again = ZPGlobal::getInstance(std::make_shared<platform::Clip>());
    // With a handled stage, losing the active state brings the frame rate down to 0. It must come
    // before the result is built, which reads that rate.
    runtime.application().setActive(false);
    return {{"ios", global.isIos()},
            {"stage", global.currentStage == &runtime.stage()},
            {"sameInstance", &again == &global && global.mainTimeLine == root},
            {"pausedInBackground", runtime.stage().frameRate() == 0},
            {"firstLine", t.lines().empty() ? "" : t.lines().front()}};
}

struct Device {
    const char* name;
    const char* manufacturer;
    bool ios;
};

class ZPGlobalStartUpDevice : public testing::TestWithParam<Device> {};

TEST_P(ZPGlobalStartUpDevice, IsIosOnlyForAManufacturerNamingIOSInThatCase) {
    const Device& d = GetParam();
    const json seen = startUp(d.manufacturer, true);
    EXPECT_EQ(seen["ios"], d.ios);
    EXPECT_EQ(seen["firstLine"], std::string("Running device: ") + d.manufacturer);
    EXPECT_EQ(seen["stage"], true);
    EXPECT_EQ(seen["sameInstance"], true);
    EXPECT_EQ(seen["pausedInBackground"], true);
}

// The name is searched for anywhere in the text but with exact case: "Apple iOS (simulated)"
// matches, "ios" and "IOS" do not.
INSTANTIATE_TEST_SUITE_P(Table, ZPGlobalStartUpDevice,
                         testing::Values(Device{"SimulatedIphone", "Apple iOS (simulated)", true},
                                         Device{"Exact", "iOS", true},
                                         Device{"LowerCase", "ios", false},
                                         Device{"UpperCase", "IOS", false},
                                         Device{"Android", "Android Linux", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ZPGlobalStartUp, ARootClipOffStageGivesNoStageAndNoActivationHandling) {
    // The clip exists but is not the stage's root, so the frame rate must stay above 0 when the
    // application goes inactive. The single-instance rule holds all the same.
    const json seen = startUp("Linux", false);
    EXPECT_EQ(seen["stage"], false);
    EXPECT_EQ(seen["sameInstance"], true);
    EXPECT_EQ(seen["pausedInBackground"], false);
}

// The index of the first entry from `from` on that starts with the prefix; -1 when none does.
int indexStartingWith(const json& texts, const std::string& prefix, int from = 0) {
    // The cast keeps the comparison signed. A start at or past the end skips the loop and gives
    // -1.
    for (int i = from; i < static_cast<int>(texts.size()); ++i) {
        // With position 0, rfind can match only at the very start, which makes it a prefix test.
        if (texts[i].get<std::string>().rfind(prefix, 0) == 0) return i;
    }
    return -1;
}

TEST(ZPGlobalStartUp, StartsTheServicesInItsFixedOrder) {
    // The scenario runs inside a lambda so that only its JSON result outlives the runtime and the
    // backend.
    const json seen = [] {
        OfflineBackend backend;
        GlobalTestRuntime t(GlobalTestRuntime::Saving::Works, "iOS");
        platform::Runtime& runtime = t.runtime();
        // The fakes must be registered before getInstance, because start-up already calls them.
        runtime.native().registerHalf(GameCenterManager::Extension::ID,
                                      [] { return std::make_shared<FakeGameCenter>(); });
        runtime.native().registerHalf(ZPUtilityMobile::EXTENSION_ID,
                                      [] { return std::make_shared<FakeUtility>(); });
        ZPGlobal& global = ZPGlobal::getInstance();
        json calls = json::array();
        // Each call becomes one text, the extension and the function with a space between, so the
        // prefix search works on calls as it does on lines.
        for (const json& c : runtime.native().takeCallLog()) {
            calls.push_back(c["extension"].get<std::string>() + " " +
                            c["function"].get<std::string>());
        }
        return json{{"lines", t.lines()},
                    {"calls", calls},
                    {"device",
                     {global.deviceTimezone.value_or(""), global.deviceAppVersion.value_or(""),
                      global.deviceLanguage.value_or("")}},
                    {"state", global.installationSyncronizationState}};
    }();
    int at = -1;
    for (const char* next :
         {"Running device: iOS", "ZPGoogleAnalytics", "GameCenter authenticating local user..",
          "InitializeSync -> Synchronizing Installation",
          "InitializeSync -> Synchronization first time with generated uuid: '"}) {
        // Searching from one past the last hit allows other lines in between but no change of
        // order.
        const int found = indexStartingWith(seen["lines"], next, at + 1);
        EXPECT_GT(found, at) << "missing in order: " << next << "\n" << seen["lines"];
        // A missing line gives -1, and max then keeps the last good position. With at 3, the next
        // search still starts at 4, so one missing line does not make the later ones fail too.
        at = std::max(at, found);
    }
    // The leaderboard service starts before the device information is read.
    const json& calls = seen["calls"];
    // Finds the first authenticate call in the log.
    const int lastGameCenter =
        indexStartingWith(calls, GameCenterManager::Extension::ID + std::string(" ") +
                                     GameCenterManager::Extension::AUTHENTICATE);
    const int timeZone =
        indexStartingWith(calls, std::string(ZPUtilityMobile::EXTENSION_ID) + " zpGetTimezone");
    // Stops the test here, since a -1 would let the order check below succeed without any
    // authenticate call.
    ASSERT_GE(lastGameCenter, 0) << calls;
    EXPECT_GT(timeZone, lastGameCenter) << calls;
    // The three device readings must follow each other directly, with no other native call in
    // between.
    EXPECT_EQ(calls[timeZone + 1], std::string(ZPUtilityMobile::EXTENSION_ID) + " zpGetAppVersion");
    EXPECT_EQ(calls[timeZone + 2],
              std::string(ZPUtilityMobile::EXTENSION_ID) + " zpGetDeviceLanguage");
    EXPECT_EQ(seen["device"], json({"Europe/Rome", "1.2.3", "it"}));
    // Nothing waits for the network: the sync is still under way when start-up returns.
    EXPECT_EQ(seen["state"], ZPGlobal::ZP_INSTALLATION_SYNC_STATE_RUNNING);
}

}  // namespace
