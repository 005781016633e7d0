/*
 * Runs the device side of the mobile utility against a scripted native half, so no phone is
 * needed. Calls go down through the registry, where a test either reads them back as a function
 * name with JSON arguments or lets the half's scripted answer return as the result. Events come up
 * the other way: the half emits a code and a text, and they reach the utility once the queue is
 * delivered. The later tests cover bitmaps packed as JSON around a PNG, a utility that gets no
 * context, and what getInstance() hands out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ZPUtilityMobile/ZPNativeBitmap.h"
#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "ZPUtilityMobile/ZPUtilityMobileDevice.h"
#include "game/GameSession.h"
#include "platform/app/Runtime.h"
#include "platform/codec/Base64.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedNativeHalf.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UtilityMobileTest : public ::testing::Test {
protected:
    UtilityMobileTest()
        : half(registerScriptedHalf(registry, ZPUtilityMobile::EXTENSION_ID)), utility(registry) {}

    // Delivers what the half reported, as the main loop does between frames.
    void deliver() { registry.deliverQueued(); }

    // Members are built from top to bottom, so the half is already registered when the utility is
    // constructed on the registry. They are destroyed in reverse, so the utility goes before the
    // registry it was given.
    platform::NativeRegistry registry;
    std::shared_ptr<ScriptedNativeHalf> half;
    ZPUtilityMobileDevice utility;
};

// One call and the native call it must turn into. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct CallCase {
    const char* name;
    std::function<void(ZPUtilityMobile&)> operation;
    const char* function;
    json args;
};

class UtilityMobileCalls : public UtilityMobileTest,
                           public ::testing::WithParamInterface<CallCase> {};

TEST_P(UtilityMobileCalls, CallTheNativeFunctionWithItsArgumentsInOrder) {
    GetParam().operation(utility);
    auto calls = takeCalls(registry);
    // Stops the test before calls[0] is read when nothing was called, and also catches an
    // operation that calls the native side twice.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, GetParam().function);
    // The arrays are compared whole, so an argument that is absent must arrive as null in its own
    // place. Numbers compare by value: 2 and 2.0 count as equal.
    EXPECT_EQ(calls[0].second, GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, UtilityMobileCalls,
    ::testing::Values(
        CallCase{"SimpleAlert", [](ZPUtilityMobile& u) { u.zpShowSimpleAlert("T", "M"); },
                 "zpShowSimpleAlertView", json::array({"T", "M"})},
        CallCase{"AlertWithOptions",
                 [](ZPUtilityMobile& u) { u.zpShowAlert("T", "M", "Yes", "No"); },
                 "zpShowAlertViewWithOptions", json::array({"T", "M", "Yes", "No"})},
        CallCase{"RandomValue", [](ZPUtilityMobile& u) { u.zpGetRandomValue(7.5); },
                 "zpGetRandomValue", json::array({7.5})},
        CallCase{"RandomValueWithMinAndMax",
                 [](ZPUtilityMobile& u) { u.zpGetRandomValueWithMinAndMax(2, 3); },
                 "zpGetRandomValueWithMinAndMax", json::array({2.0, 3.0})},
        CallCase{"ShareTextOnly",
                 [](ZPUtilityMobile& u) { u.zpSocialShareTextLinkImage(std::nullopt, "hi"); },
                 "zpSocialShareTextLinkImage", json::array({nullptr, "hi", nullptr})},
        // The option goes last on the native side.
        CallCase{"ShareScreenshot",
                 [](ZPUtilityMobile& u) { u.zpSocialShareScreenshot(3, "http://x", "t"); },
                 "zpSocialShareScreenshot", json::array({"http://x", "t", 3})},
        CallCase{"ShareScreenshotDefaults", [](ZPUtilityMobile& u) { u.zpSocialShareScreenshot(); },
                 "zpSocialShareScreenshot", json::array({nullptr, nullptr, 0})},
        CallCase{"ShareRegion",
                 [](ZPUtilityMobile& u) {
                     // The region comes first here but last in the native call: 1, 2, 30, 40
                     // follow the two texts, and the missing text still holds its place as null.
                     u.zpSocialShareScreenshotWithRegion(1, 2, 30, 40, std::nullopt, "t");
                 },
                 "zpSocialShareScreenshotWithRegion", json::array({nullptr, "t", 1, 2, 30, 40})}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(UtilityMobileTest, PassesResultsOfTheRightKind) {
    half->answer = [](const std::string& function, const std::vector<json>&) -> json {
        if (function == "zpIsSupported") return true;
        if (function == "zpGetAppVersion") return "1.2.3";
        if (function == "zpGetTimezone") return "Europe/Lisbon";
        if (function == "zpGetDeviceLanguage") return "pt";
        // Both random calls fall through to this value. It is exact in binary, so comparing with
        // == is reliable.
        return 0.25;
    };
    EXPECT_TRUE(utility.zpIsSupported());
    EXPECT_EQ(utility.zpGetAppVersion(), "1.2.3");
    EXPECT_EQ(utility.zpGetTimezone(), "Europe/Lisbon");
    EXPECT_EQ(utility.zpGetDeviceLanguage(), "pt");
    EXPECT_EQ(utility.zpGetRandomValue(1), 0.25);
    EXPECT_EQ(utility.zpGetRandomValueWithMinAndMax(0, 1), 0.25);
}

TEST_F(UtilityMobileTest, ResultsOfTheWrongKindBecomeNeutral) {
    // Each answer is of a kind the caller doesn't expect: text for the flag, text for the random
    // numbers and a number for the strings. "0.5" must not be parsed, so the result is 0 and not
    // 0.5.
    half->answer = [](const std::string& function, const std::vector<json>&) -> json {
        if (function == "zpIsSupported") return "yes";
        if (function.rfind("zpGetRandom", 0) == 0) return "0.5";
        return 42;
    };
    EXPECT_FALSE(utility.zpIsSupported());
    EXPECT_EQ(utility.zpGetAppVersion(), std::nullopt);
    EXPECT_EQ(utility.zpGetTimezone(), std::nullopt);
    EXPECT_EQ(utility.zpGetDeviceLanguage(), std::nullopt);
    EXPECT_EQ(utility.zpGetRandomValue(1), 0);
    EXPECT_EQ(utility.zpGetRandomValueWithMinAndMax(0, 1), 0);
}

TEST_F(UtilityMobileTest, TheLatestAlertCallbackTakesTheFirstAnswerAndTheSecondFindsNone) {
    std::vector<std::string> answers;
    utility.zpShowAlert("A", "first", "Yes", "No",
                        [&](int button) { answers.push_back("first:" + std::to_string(button)); });
    // Only one callback is held, so this alert replaces the first one's. The answer "1" then goes
    // to the second callback and uses it up, which leaves nobody to receive "0".
    utility.zpShowAlert("B", "second", "Yes", "No",
                        [&](int button) { answers.push_back("second:" + std::to_string(button)); });
    half->emit("ZP_ALERT_CLICK", "1");
    half->emit("ZP_ALERT_CLICK", "0");
    deliver();
    EXPECT_THAT(answers, ElementsAre("second:1"));
}

TEST_F(UtilityMobileTest, OtherCodesLeaveTheAlertCallbackWaiting) {
    std::vector<int> answers;
    utility.zpShowAlert("A", "m", "Yes", "No", [&](int button) { answers.push_back(button); });
    half->emit("SOMETHING_ELSE", "3");
    deliver();
    EXPECT_THAT(answers, IsEmpty());
    // The index is passed on as it was parsed, with no check against the two buttons shown, so 12
    // arrives as 12.
    half->emit("ZP_ALERT_CLICK", "12");
    deliver();
    EXPECT_THAT(answers, ElementsAre(12));
}

TEST_F(UtilityMobileTest, AnAnswerThatIsNoButtonIndexIsLoggedAndUsesUpTheCallback) {
    CapturedLog log;
    std::vector<int> answers;
    utility.zpShowAlert("A", "m", "Yes", "No", [&](int button) { answers.push_back(button); });
    // The whole text must be a number: "2x" is refused and not read as 2. The callback is spent
    // all the same, so the valid "2" behind it reaches nobody and adds no log line.
    half->emit("ZP_ALERT_CLICK", "2x");
    half->emit("ZP_ALERT_CLICK", "2");
    deliver();
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_THAT(log.lines,
                ElementsAre("ZPUtilityMobile: the alert answer '2x' is not a button index"));
}

TEST_F(UtilityMobileTest, SharesTheImageAsAPngOfItsSize) {
    auto image = std::make_shared<platform::BitmapData>(512, 512, false, 0xFF336699);
    image->fillRect({0, 0, 1, 1}, 0xFFFF0000);
    utility.zpSocialShareTextLinkImage(std::nullopt, std::nullopt, image);
    auto calls = takeCalls(registry);
    ASSERT_EQ(calls.size(), 1u);
    const json& args = calls[0].second;
    EXPECT_TRUE(args[0].is_null());
    EXPECT_TRUE(args[1].is_null());
    EXPECT_EQ(args[2]["width"], 512);
    EXPECT_EQ(args[2]["height"], 512);
    // pngFrom() checks the bytes against the stated width and height, so getting a value here also
    // proves that the size sent belongs to the image.
    std::optional<platform::Bytes> png = ZPNativeBitmap::pngFrom(args[2]);
    ASSERT_TRUE(png.has_value());
    // The PNG signature.
    ASSERT_GE(png->size(), 8u);
    // Byte 0 of the signature is not a letter, so the readable part starts at index 1.
    EXPECT_EQ((*png)[1], 'P');
    EXPECT_EQ((*png)[2], 'N');
    EXPECT_EQ((*png)[3], 'G');
}

TEST(NativeBitmap, RefusesValuesThatAreNoBitmapOfTheirStatedSize) {
    platform::BitmapData image(4, 3, false, 0xFF000000);
    // Every object below starts as a copy of this accepted value with one thing changed, so a
    // refusal can only come from that change. Here the width says 5 for an image 4 wide.
    json good = ZPNativeBitmap::toJson(image);
    ASSERT_TRUE(ZPNativeBitmap::pngFrom(good).has_value());

    json wrongSize = good;
    wrongSize["width"] = 5;
    json notBase64 = good;
    notBase64["png"] = "not base64!";
    json notPng = good;
    notPng["png"] = platform::base64Encode(platform::toBytes("GIF89a"));
    json missing = good;
    missing.erase("height");
    // The last two are not objects at all, a string and null, and must be refused without
    // throwing.
    for (const json& bad : {wrongSize, notBase64, notPng, missing, json("text"), json()}) {
        EXPECT_FALSE(ZPNativeBitmap::pngFrom(bad).has_value()) << bad.dump().substr(0, 80);
    }
}

TEST(UtilityMobileWithoutContext, LogsOnceAndAnswersAsTheFallback) {
    platform::NativeRegistry registry;
    registry.registerHalf(ZPUtilityMobile::EXTENSION_ID,
                          [] { return std::shared_ptr<platform::NativeHalf>(); });
    // Capturing starts before the utility is built, so a line logged by its constructor would
    // count too. Four calls follow, yet the error may appear only once.
    CapturedLog log;
    ZPUtilityMobileDevice utility(registry);
    EXPECT_FALSE(utility.zpIsSupported());
    EXPECT_EQ(utility.zpGetTimezone(), std::nullopt);
    EXPECT_EQ(utility.zpGetRandomValue(5), 0);
    utility.zpShowSimpleAlert("T", "M");
    EXPECT_THAT(log.lines, ElementsAre("ZPUtilityMobile error: context not initialized."));
    EXPECT_THAT(registry.takeCallLog(), IsEmpty());
}

class UtilityMobileInstance : public ::testing::Test {
protected:
    UtilityMobileInstance() : runtime(options()), session(runtime) {}

    platform::RuntimeOptions options() const {
        platform::RuntimeOptions o;
        o.manualClock = true;
        o.silentSound = true;
        o.dataDir = scratch.path() / "data";
        return o;
    }

    // Must stay above the runtime: options() reads the scratch path while the runtime is being
    // constructed.
    const ScratchFolder scratch;
    platform::Runtime runtime;
    GameSession session;
};

TEST_F(UtilityMobileInstance, IsTheFallbackWithoutAHalf) {
    ZPUtilityMobile& utility = ZPUtilityMobile::getInstance();
    EXPECT_EQ(&ZPUtilityMobile::getInstance(), &utility);
    EXPECT_FALSE(utility.zpIsSupported());
    EXPECT_EQ(utility.zpGetAppVersion(), std::nullopt);
    EXPECT_THAT(runtime.native().takeCallLog(), IsEmpty());
}

TEST_F(UtilityMobileInstance, ASecondObjectBesideTheInstanceGetsNoContext) {
    auto half = registerScriptedHalf(runtime.native(), ZPUtilityMobile::EXTENSION_ID);
    half->answer = [](const std::string&, const std::vector<json>&) -> json { return "1.0"; };
    EXPECT_EQ(ZPUtilityMobile::getInstance().zpGetAppVersion(), "1.0");
    // Empties the log of the call just made, so that the check at the end sees only what the
    // second object does.
    runtime.native().takeCallLog();

    CapturedLog log;
    // The half is registered and would answer "1.0", so the missing version shows that this object
    // never reached it.
    ZPUtilityMobileDevice second(runtime.native());
    EXPECT_EQ(second.zpGetAppVersion(), std::nullopt);
    EXPECT_THAT(log.lines, ElementsAre("ZPUtilityMobile error: use the getInstance()"));
    EXPECT_THAT(runtime.native().takeCallLog(), IsEmpty());
}

}  // namespace
