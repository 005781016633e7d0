/*
 * Checks how a notifier turns a subscription into one native call, and how reported statuses come
 * back as typed events. A scripted half stands in the registry before the notifier is built on it,
 * and the listeners write what they hear into one shared list. Statuses are emitted first, the
 * queue is then delivered, and the list is compared last.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ios/RemoteNotificationEvent.h"
#include "common/ios/RemoteNotifier.h"
#include "platform/native/StatusEvent.h"
#include "support/ScriptedNativeHalf.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using Ext = RemoteNotifier::Extension;

class RemoteNotifierTest : public ::testing::Test {
protected:
    RemoteNotifierTest() : half(registerScriptedHalf(registry, Ext::ID)), notifier(registry) {
        notifier.addLifetimeListener<RemoteNotificationEvent>(
            RemoteNotificationEvent::TOKEN,
            [this](RemoteNotificationEvent& e) { seen.push_back("token " + e.tokenId()); });
        notifier.addLifetimeListener<RemoteNotificationEvent>(
            RemoteNotificationEvent::NOTIFICATION, [this](RemoteNotificationEvent& e) {
                seen.push_back("notification " + e.data().dump());
            });
        notifier.addLifetimeListener<platform::StatusEvent>(
            platform::StatusEvent::STATUS, [this](platform::StatusEvent& e) {
                seen.push_back("status " + e.code() + "/" + e.level());
            });
    }

    // Declaration order matters: members are built top down, so the registry exists before the
    // half is registered in it and before the notifier takes it.
    platform::NativeRegistry registry;
    std::shared_ptr<ScriptedNativeHalf> half;
    RemoteNotifier notifier;
    std::vector<std::string> seen;
};

TEST_F(RemoteNotifierTest, SubscribesWithTheStylesAndDeliversWhatTheServiceReports) {
    half->answer = [](const std::string&, const std::vector<json>&) -> json { return true; };
    EXPECT_TRUE(notifier.subscribe(
        {RemoteNotifier::STYLE_ALERT, RemoteNotifier::STYLE_BADGE, RemoteNotifier::STYLE_SOUND}));
    auto calls = takeCalls(registry);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, Ext::SUBSCRIBE);
    // The outer array is the argument list, so the three styles travel as one array argument.
    EXPECT_EQ(calls[0].second, json::array({json::array({"alert", "badge", "sound"})}));

    half->emit(Ext::TOKEN, "AB12CD");
    half->emit(Ext::NOTIFICATION, R"({"aps":{"alert":"Hi"}})");
    // Text that is no JSON object arrives as a JSON string, hence the quotes in the expected dump.
    half->emit(Ext::NOTIFICATION, "plain text");
    half->emit("registration", "denied");
    registry.deliverQueued();
    EXPECT_THAT(seen, ElementsAre("token AB12CD", R"(notification {"aps":{"alert":"Hi"}})",
                                  R"(notification "plain text")", "status registration/denied"));
}

TEST(RemoteNotifierWithoutService, CannotSubscribe) {
    platform::NativeRegistry registry;
    RemoteNotifier notifier(registry);
    // With no half registered under the extension's ID, subscribing reports false.
    EXPECT_FALSE(notifier.subscribe({RemoteNotifier::STYLE_ALERT}));
}

}  // namespace
