/*
 * Runs ZPGoogleAnalytics against a scripted native half and checks three things: what it returns,
 * which native calls it makes and which lines it logs. The fixture registers the half before a
 * test builds its analytics object, because building that object already asks for a tracker. Tests
 * then take the call log and clear the captured lines, so that later expectations see only the
 * view or event under test. Further tests cover a missing tracking id, a registry with no half,
 * and the shared instance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "platform/app/Runtime.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedNativeHalf.h"
#include "utility/ZPGoogleAnalytics.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Ext = ZPGoogleAnalytics::Extension;

constexpr const char* TRACKING_ID = "UA-12345678-1";

// An analytics half that hands out a tracker and takes every hit.
class AnalyticsTest : public ::testing::Test {
protected:
    // The half is registered in the initialiser list, so registry has to stay declared above half:
    // members are built in declaration order.
    AnalyticsTest() : half(registerScriptedHalf(registry, Ext::ID)) {
        half->answer = [](const std::string& function, const std::vector<json>& args) -> json {
            // The prefix makes the tracker differ from the bare id, so a hit sent with the id
            // itself instead of the tracker handed out would be noticed.
            if (function == Ext::GET_TRACKER) return "tracker:" + args[0].get<std::string>();
            if (function == Ext::GET_APP_VERSION) return "1.4.0";
            return true;
        };
    }

    // The hits sent since the last look; each send must be followed by a dispatch.
    std::vector<json> sentHits() {
        std::vector<json> hits;
        auto calls = takeCalls(registry);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].first != Ext::SEND) continue;
            EXPECT_EQ(calls[i].second[0], std::string("tracker:") + TRACKING_ID);
            // The bound is tested first, so a send that is the last call fails the expectation
            // instead of reading past the end.
            EXPECT_TRUE(i + 1 < calls.size() && calls[i + 1].first == Ext::DISPATCH);
            hits.push_back(calls[i].second[1]);
        }
        return hits;
    }

    platform::NativeRegistry registry;
    std::shared_ptr<ScriptedNativeHalf> half;
    CapturedLog log;
};

TEST_F(AnalyticsTest, InitialisesWithTheTrackingId) {
    ZPGoogleAnalytics analytics(registry, TRACKING_ID);
    EXPECT_TRUE(analytics.canWork());
    EXPECT_THAT(log.lines,
                ElementsAre("ZPGoogleAnalytics initializing with trackerID 'UA-12345678-1'"));
    // Exactly one call is allowed here: building the object asks for the tracker and sends
    // nothing.
    auto calls = takeCalls(registry);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, Ext::GET_TRACKER);
    EXPECT_EQ(calls[0].second, json::array({TRACKING_ID}));
    EXPECT_EQ(analytics.getAppVersion(), "1.4.0");
}

TEST_F(AnalyticsTest, ViewsAreSentAndLogged) {
    ZPGoogleAnalytics analytics(registry, TRACKING_ID);
    takeCalls(registry);
    // Building the object logs its own line, and ElementsAre below accepts no extra ones.
    log.lines.clear();
    EXPECT_TRUE(analytics.trackView("Home Page"));
    EXPECT_THAT(sentHits(),
                ElementsAre(json{{"hitType", "screenview"}, {"screenName", "Home Page"}}));
    EXPECT_THAT(log.lines, ElementsAre("ZPGoogleAnalytics::trackView -> 'Home Page'"));

    // A view without a name is refused. The earlier hit was already taken by sentHits, so an empty
    // list here speaks for this call alone.
    EXPECT_FALSE(analytics.trackView(std::nullopt));
    EXPECT_THAT(sentHits(), IsEmpty());
}

struct EventCase {
    const char* name;
    std::optional<std::string> label;
    std::optional<double> value;
    // Holds only the members a case adds to the three that every event has.
    json hit;
    const char* line;
};

class AnalyticsEvents : public AnalyticsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsEvents, SendOnlyWhatIsGivenAndLogNAForTheRest) {
    const EventCase& c = GetParam();
    ZPGoogleAnalytics analytics(registry, TRACKING_ID);
    takeCalls(registry);
    log.lines.clear();
    EXPECT_TRUE(analytics.trackEvent("Game event", "New game started", c.label, c.value));
    json hit = {
        {"hitType", "event"}, {"eventCategory", "Game event"}, {"eventAction", "New game started"}};
    // For ScoreZero this gives five members, the common three plus eventLabel and eventValue; for
    // Neither the hit stays at three.
    hit.update(c.hit);
    EXPECT_THAT(sentHits(), ElementsAre(hit));
    EXPECT_THAT(log.lines, ElementsAre(c.line));
}

// ScoreZero and EmptyLabel show that being given is what counts, not being non-zero or non-empty:
// 0.0 and "" are sent and logged as '0' and '', while only a missing value becomes N/A and is left
// out of the hit.
INSTANTIATE_TEST_SUITE_P(
    LabelsAndValues, AnalyticsEvents,
    ::testing::Values(
        EventCase{"Neither", std::nullopt, std::nullopt, json::object(),
                  "ZPGoogleAnalytics::trackEvent -> cat:'Game event' act:'New game started' "
                  "lbl:'N/A' val:'N/A'"},
        EventCase{"ScoreZero",
                  "Score",
                  0.0,
                  {{"eventLabel", "Score"}, {"eventValue", 0.0}},
                  "ZPGoogleAnalytics::trackEvent -> cat:'Game event' act:'New game started' "
                  "lbl:'Score' val:'0'"},
        EventCase{"EmptyLabel",
                  "",
                  std::nullopt,
                  {{"eventLabel", ""}},
                  "ZPGoogleAnalytics::trackEvent -> cat:'Game event' act:'New game started' "
                  "lbl:'' val:'N/A'"},
        EventCase{"FractionalValue",
                  std::nullopt,
                  12.5,
                  {{"eventValue", 12.5}},
                  "ZPGoogleAnalytics::trackEvent -> cat:'Game event' act:'New game started' "
                  "lbl:'N/A' val:'12.5'"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AnalyticsTest, EventsNeedACategoryAndAnAction) {
    ZPGoogleAnalytics analytics(registry, TRACKING_ID);
    EXPECT_FALSE(analytics.trackEvent(std::nullopt, "act"));
    EXPECT_FALSE(analytics.trackEvent("cat", std::nullopt));
    EXPECT_THAT(sentHits(), IsEmpty());
}

TEST_F(AnalyticsTest, WithoutATrackingIdNothingIsSent) {
    ZPGoogleAnalytics analytics(registry, std::nullopt);
    EXPECT_FALSE(analytics.canWork());
    EXPECT_FALSE(analytics.trackView("Home Page"));
    EXPECT_FALSE(analytics.trackEvent("Game event", "New game started"));
    EXPECT_EQ(analytics.getAppVersion(), std::nullopt);
    // One line in all: it comes from building the object, and the refused calls after it add none.
    EXPECT_THAT(log.lines, ElementsAre("ZPGoogleAnalytics -> undefined trackerId"));
    // Although a half is registered, not even a tracker is asked for without an id.
    EXPECT_THAT(registry.takeCallLog(), IsEmpty());
}

TEST(AnalyticsUnsupported, LogsOnceAndStaysSilent) {
    platform::NativeRegistry registry;
    CapturedLog log;
    // The id is valid but no half is registered, so support alone decides here.
    ZPGoogleAnalytics analytics(registry, TRACKING_ID);
    EXPECT_FALSE(analytics.canWork());
    EXPECT_FALSE(analytics.trackView("Home Page"));
    EXPECT_FALSE(analytics.trackEvent("Game event", "New game started", "Score", 3));
    EXPECT_EQ(analytics.getAppName(), std::nullopt);
    EXPECT_THAT(
        log.lines,
        ElementsAre("ZPGoogleAnalytics -> This Google Analytics extension seems not supported"));
}

TEST(AnalyticsInstance, KeepsTheFirstTrackingId) {
    const ScratchFolder scratch;
    platform::RuntimeOptions options;
    options.manualClock = true;
    options.silentSound = true;
    options.dataDir = scratch.path() / "data";
    platform::Runtime runtime(options);
    GameSession session(runtime);
    registerScriptedHalf(runtime.native(), Ext::ID)->answer =
        [](const std::string& function, const std::vector<json>& args) -> json {
        // The tracker is the id itself, so the first argument of a sent hit tells which id the
        // instance was built with.
        return function == Ext::GET_TRACKER ? args[0] : json(true);
    };
    EXPECT_TRUE(ZPGoogleAnalytics::isSupported());
    ZPGoogleAnalytics& first = ZPGoogleAnalytics::getInstance(TRACKING_ID);
    ZPGoogleAnalytics& second = ZPGoogleAnalytics::getInstance("UA-99999999-9");
    EXPECT_EQ(&first, &second);
    // Drops the tracker request, so that calls[0] below is the send made by trackView.
    runtime.native().takeCallLog();
    second.trackView("Home Page");
    json calls = runtime.native().takeCallLog();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0]["args"][0], TRACKING_ID);
}

}  // namespace
