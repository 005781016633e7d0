/*
 * Checks which native functions the program calls on desktop, iOS and Android, and what the
 * simulated halves answer. Start-up tests go through GameInstall; tests of single functions go
 * through runOnTestStage, which runs commands on the built-in stage with a controlled environment.
 * The bare command "native" lists the calls made since it was last asked, while "native" with an
 * extension and a function makes a call and answers its result. Effects that no answer shows are
 * read from the log or from files in the data folder, so those checks come after the program has
 * ended.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "../platform/support/LoopbackHttpServer.h"
#include "GameInstall.h"
#include "ProgramRun.h"
#include "platform/codec/Base64.h"
#include "platform/graphics/BitmapData.h"

using nlohmann::json;

namespace {

// No backend listens here, so the installation sync fails at once and starts nothing more.
constexpr const char* NO_BACKEND = "http://127.0.0.1:9/1/";

using Calls = std::vector<std::string>;

::testing::AssertionResult logHas(const ProgramRun& run, const std::string& text) {
    // Returning an AssertionResult rather than a bool lets a failed check print the whole log with
    // the text it looked for.
    if (run.log.find(text) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" in the log:\n" << run.log;
}

// "extension function" for every call of a `native` answer.
std::vector<std::string> callsOf(const json& answer) {
    // The order of the calls is kept, so a comparison with a Calls list checks their sequence as
    // well as their names.
    std::vector<std::string> calls;
    for (const json& call : answer["native"]) {
        calls.push_back(call["extension"].get<std::string>() + " " +
                        call["function"].get<std::string>());
    }
    return calls;
}

// The built-in test stage, with only the variables given of those that locate the machine.
ProgramRun runOnTestStage(const ScratchFolder& dir, const std::string& environment,
                          const std::vector<std::string>& commands) {
    std::ofstream script(dir.file("script"));
    for (const auto& c : commands) script << c << "\n";
    // Closing flushes the lines to disk before the program opens the script; otherwise it could
    // read a file that is still partly empty.
    script.close();
    // The -u options drop what the test runner's own shell has set, and the assignments in
    // environment come after them. That text is joined in unquoted, so a space separates two
    // variables, as in "LANG=pt_BR.UTF-8 LC_ALL=de_DE.UTF-8". The fixed seed makes runs
    // repeatable.
    return ProgramRun::command("env -u TZ -u LANG -u LC_ALL -u LC_MESSAGES " + environment + " " +
                               ZPCAT_EXE + " --headless --test-stage --seed 7 --data-dir " +
                               dir.file("data") + " --script " + dir.file("script"));
}

// Starts the program afresh for a single command, which lets each call try another environment in
// the same folder.
json resultOf(const ScratchFolder& dir, const std::string& environment,
              const std::string& command) {
    ProgramRun run = runOnTestStage(dir, environment, {command});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    // No answer at all gives null, and an answer without a result gives the text "no result", so a
    // failed comparison shows which of the two happened.
    return run.answers.empty() ? json() : run.answers[0].value("result", json("no result"));
}

// A 512 x 512 bitmap as the game hands it to the native side.
json bitmapArgument(const ScratchFolder& dir, std::uint32_t argb) {
    platform::BitmapData image(512, 512, false, argb);
    // Every call writes to the same file name. That does no harm, because the bytes are read back
    // and encoded before the function returns.
    const std::string file = dir.file("image.png");
    EXPECT_TRUE(image.writePng(file));
    std::ifstream in(file, std::ios::binary);
    // The parentheses around the first iterator are needed: without them the line would declare a
    // function instead of a variable.
    platform::Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {{"width", 512}, {"height", 512}, {"png", platform::base64Encode(png)}};
}

}  // namespace

TEST(NativePlatforms, DesktopStartUpReachesTheUtilityAndAnalyticsOnly) {
    GameInstall install(NO_BACKEND);
    ProgramRun run = install.start({"frames 3", "native", "native"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 3u);
    EXPECT_EQ(callsOf(run.answers[1]), (Calls{"platform.GoogleAnalytics getTracker",
                                              "com.quillmar.ZPUtilityMobile zpGetTimezone",
                                              "com.quillmar.ZPUtilityMobile zpGetAppVersion",
                                              "com.quillmar.ZPUtilityMobile zpGetDeviceLanguage"}));
    // Entry 2 of the list is zpGetAppVersion, as the order checked above guarantees.
    const json& version = run.answers[1]["native"][2]["result"];
    ASSERT_TRUE(version.is_string());
    // regex_match must cover the whole text, so "1.2.3" passes and "1.2.3-beta" does not.
    EXPECT_TRUE(std::regex_match(version.get<std::string>(), std::regex(R"(\d+\.\d+\.\d+)")));
    // Only what came since the last ask.
    EXPECT_TRUE(run.answers[2]["native"].empty());
}

TEST(NativePlatforms, IosStartUpAuthenticatesWithGameCenterAndLoadsTheScores) {
    GameInstall install(NO_BACKEND);
    ProgramRun run =
        install.start({"frames 3", "native", "native platform.GameCenter getLocalPlayer",
                       R"(native platform.GameCenter reportScore ["top_score", 120])",
                       R"(native platform.GameCenter showStandardLeaderboard ["top_score", null])"},
                      "ios");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 5u);
    // The sequence is part of the check: support is asked before init, init comes before
    // authentication, and the score and leaderboard are loaded last.
    EXPECT_EQ(
        callsOf(run.answers[1]),
        (Calls{"platform.GoogleAnalytics getTracker", "platform.GameCenter isSupported",
               "platform.GameCenter init", "platform.GameCenter authenticateLocalPlayer",
               "com.quillmar.ZPUtilityMobile zpGetTimezone",
               "com.quillmar.ZPUtilityMobile zpGetAppVersion",
               "com.quillmar.ZPUtilityMobile zpGetDeviceLanguage",
               "platform.GameCenter loadLocalPlayerScore", "platform.GameCenter loadLeaderboard"}));
    const json& player = run.answers[2]["result"];
    ASSERT_TRUE(player.is_object()) << player;
    // The alias is taken from the answer instead of being written here, so the test only demands
    // that the log and getLocalPlayer agree on the player.
    EXPECT_TRUE(logHas(run, "GameCenter authenticated successfully with user \"" +
                                player["alias"].get<std::string>() + "\""));
    EXPECT_TRUE(run.answers[3]["result"].is_null()) << run.answers[3];
    EXPECT_TRUE(logHas(run, "Native Game Center: showing leaderboard 'top_score'"));
}

TEST(NativePlatforms, AndroidStartUpSignsInToPlayGames) {
    GameInstall install(NO_BACKEND);
    ProgramRun run = install.start(
        {"frames 3", "native", "native com.quillmar.ZPGooglePlayServices zpGamesIsSignedIn [null]",
         R"(native com.quillmar.ZPGooglePlayServices zpGamesShowLeaderboard ["CgkI8qLnqfIZEAIQAQ"])"},
        "android");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 4u);
    EXPECT_EQ(callsOf(run.answers[1]),
              (Calls{"platform.GoogleAnalytics getTracker",
                     "com.quillmar.ZPGooglePlayServices zpGamesIsSignedIn",
                     "com.quillmar.ZPGooglePlayServices zpGamesPromptUserToSignInOnStartup",
                     "com.quillmar.ZPGooglePlayServices zpGamesStart",
                     "com.quillmar.ZPUtilityMobile zpGetTimezone",
                     "com.quillmar.ZPUtilityMobile zpGetAppVersion",
                     "com.quillmar.ZPUtilityMobile zpGetDeviceLanguage"}));
    // Entry 1 is the question whether the player is signed in, asked before the sign-in, and entry
    // 2 is the prompt with its argument. The same question asked after the start is answered with
    // true below, which shows that the start changed the state.
    EXPECT_EQ(run.answers[1]["native"][1]["result"], false);
    EXPECT_EQ(run.answers[1]["native"][2]["args"], json::array({true}));
    // The start signed the player in, on the one Play services of the device.
    EXPECT_EQ(run.answers[2]["result"], true);
    EXPECT_TRUE(logHas(run, "Native Play Games: showing leaderboard 'CgkI8qLnqfIZEAIQAQ'"));
}

// A backend that creates the installation and takes the token update, and what the game sent
// in that update.
struct PushRun {
    ProgramRun run;
    // Stays null if no PUT arrived and becomes a discarded value if its body is not JSON. The
    // callers' is_object check turns down both.
    json update;
};

// Runs one start against a scripted server that lives only inside this function. All that the
// tests need is copied into the result before the server and the install go away.
PushRun startWithBackend(const std::string& platform) {
    platform::test::LoopbackHttpServer server;
    platform::test::ScriptedReply created;
    created.status = 201;
    // The objectId is what ties the two replies together: the game must put it into the path of
    // its update, so it has to match the "Oid1" in the second scripted path.
    created.body = R"({"objectId": "Oid1", "createdAt": "2024-01-01T00:00:00.000Z"})";
    platform::test::ScriptedReply updated;
    updated.body = R"({"updatedAt": "2024-01-01T00:00:01.000Z"})";
    server.script("/1/classes/_Installation", created);
    server.script("/1/classes/_Installation/Oid1", updated);
    GameInstall install(server.url("/1/"));
    // The update can only be sent once the creation has been answered, so the script waits for the
    // network twice with frames in between. The store comes last, which lets the tests read it as
    // answers.back().
    PushRun result{install.start({"net 5000", "frames 2", "net 5000", "store"}, platform), json()};
    for (const auto& request : server.received()) {
        // If there were several PUT requests, the last would be kept. Parsing with exceptions off
        // keeps a malformed body from ending the test before the log is printed.
        if (request.method == "PUT") result.update = json::parse(request.body, nullptr, false);
    }
    return result;
}

TEST(NativePlatforms, TheSimulatedIphoneDeliversAnUpperCaseTokenThatIsStoredInLowerCase) {
    PushRun push = startWithBackend("ios");
    ASSERT_EQ(push.run.exitCode, 0) << push.run.log;
    ASSERT_TRUE(push.update.is_object()) << push.run.log;
    const std::string sent = push.update.value("deviceToken", "");
    EXPECT_TRUE(std::regex_match(sent, std::regex("[0-9a-f]{64}"))) << sent;
    std::string delivered;
    // The log carries the token as it was delivered, so its upper-case form is rebuilt from the
    // one sent. The cast to unsigned char is needed because toupper is undefined for negative
    // values.
    for (char c : sent) delivered += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(
        logHas(push.run, "Push Notification iOS: subscription OK! token: '" + delivered + "'"));
    EXPECT_EQ(push.run.answers.back()["push_token"], sent);
}

TEST(NativePlatforms, TheSimulatedAndroidPhoneRegistersATokenThatIsStoredAsItIs) {
    PushRun push = startWithBackend("android");
    ASSERT_EQ(push.run.exitCode, 0) << push.run.log;
    ASSERT_TRUE(push.update.is_object()) << push.run.log;
    const std::string sent = push.update.value("deviceToken", "");
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(sent.rfind("APA91b", 0), 0u) << sent;
    EXPECT_NE(sent, [&] {
        std::string lower;
        for (char c : sent) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }()) << "the token should carry upper-case letters to show it is kept as it is";
    EXPECT_EQ(push.update["GCMSenderId"], GameInstall::kSenderId);
    EXPECT_TRUE(
        logHas(push.run, "Push Notification Android: subscription OK! token: '" + sent + "'"));
    EXPECT_EQ(push.run.answers.back()["push_token"], sent);
}

TEST(NativePlatforms, TheTimeZoneIsTheIanaNameOfTheMachinesZone) {
    // The zones below are names and paths in this database, so without it the expected answers
    // could not be given.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Lisbon")) {
        GTEST_SKIP() << "no time zone database on this machine";
    }
    ScratchFolder dir;
    const std::string command = "native com.quillmar.ZPUtilityMobile zpGetTimezone";
    // The machine's own zone differs from one computer to the next, so it is asked for with TZ
    // unset and then serves as the expected value wherever TZ is of no use.
    const json machineZone = resultOf(dir, "", command);
    struct Case {
        const char* tz;
        json zone;
    };
    // A plain name, a name after a colon and a full path into the database all come down to the
    // same kind of name: "/usr/share/zoneinfo/Asia/Tokyo" gives "Asia/Tokyo". A relative path that
    // leads out of the database is treated like a rule text.
    for (const Case& c :
         {Case{"Europe/Lisbon", "Europe/Lisbon"}, Case{":America/New_York", "America/New_York"},
          Case{"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
          // A rule text names no zone: the machine's zone stands.
          Case{"CET-1CEST", machineZone}, Case{"../../etc/passwd", machineZone}}) {
        EXPECT_EQ(resultOf(dir, std::string("TZ=") + c.tz, command), c.zone) << c.tz;
    }
}

TEST(NativePlatforms, TheLanguageIsTheLocalesLanguageCode) {
    ScratchFolder dir;
    struct Case {
        const char* environment;
        const char* language;
    };
    // LC_ALL and LC_MESSAGES each win over LANG, and what follows the language code is dropped:
    // "ast_ES@euro" gives "ast". A value that is no language code is passed over for the next
    // variable, so "x1" in LC_ALL leaves "es" from LANG. C, POSIX and an empty environment give
    // "en".
    for (const Case& c :
         {Case{"LANG=pt_BR.UTF-8", "pt"}, Case{"LANG=pt_BR.UTF-8 LC_ALL=de_DE.UTF-8", "de"},
          Case{"LANG=pt_BR.UTF-8 LC_MESSAGES=fr_FR", "fr"}, Case{"LANG=C.UTF-8", "en"},
          Case{"LANG=POSIX", "en"}, Case{"LANG=ast_ES@euro", "ast"},
          Case{"LC_ALL=x1 LANG=es_ES", "es"}, Case{"", "en"}}) {
        EXPECT_EQ(resultOf(dir, c.environment,
                           "native com.quillmar.ZPUtilityMobile "
                           "zpGetDeviceLanguage"),
                  c.language)
            << c.environment;
    }
}

TEST(NativePlatforms, SharedImagesAreSavedAsNumberedPngFiles) {
    ScratchFolder dir;
    // The arguments are a link, a text and an image, in that order, and null leaves one out.
    const std::string share = "native com.quillmar.ZPUtilityMobile zpSocialShareTextLinkImage ";
    // All three shares go through one run, because the test is about how the file number advances
    // from one share to the next.
    ProgramRun run = runOnTestStage(
        dir, "",
        {share + json::array({nullptr, "My score", bitmapArgument(dir, 0xFF336699)}).dump(),
         share + json::array({"http://zp.cat", nullptr, bitmapArgument(dir, 0xFF000000)}).dump(),
         share + json::array({nullptr, nullptr, {{"width", 512}, {"png", "AAAA"}}}).dump()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string first = dir.file("data") + "/shares/share-1.png";
    const std::string second = dir.file("data") + "/shares/share-2.png";
    auto image = platform::BitmapData::readPng(first);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 512);
    EXPECT_EQ(image->height(), 512);
    // The colour has passed through PNG, base64 and a second PNG by now, so an exact match shows
    // that no step altered it.
    EXPECT_EQ(image->getPixel32(100, 100), 0xFF336699u);
    ASSERT_NE(platform::BitmapData::readPng(second), nullptr);
    // The third share has no height and no valid PNG, so it is refused and leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("data") + "/shares/share-3.png"));
    EXPECT_TRUE(logHas(run, "Native share: image saved to " + first + ", text 'My score'"));
    EXPECT_TRUE(logHas(run, "Native share: image saved to " + second + ", link 'http://zp.cat'"));
    EXPECT_TRUE(logHas(run, "Native share: the image is not a bitmap"));
}

TEST(NativePlatforms, ScreenshotSharesCutTheScreenAsAsked) {
    ScratchFolder dir;
    ProgramRun run = runOnTestStage(
        dir, "",
        {"frames 1", "native com.quillmar.ZPUtilityMobile zpSocialShareScreenshot [null, null, 1]",
         "native com.quillmar.ZPUtilityMobile zpSocialShareScreenshotWithRegion "
         "[null, null, 10, 20, 100, 50]"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The test stage is 1136 x 640: its centre square is 640 x 640.
    auto square = platform::BitmapData::readPng(dir.file("data") + "/shares/share-1.png");
    auto region = platform::BitmapData::readPng(dir.file("data") + "/shares/share-2.png");
    ASSERT_NE(square, nullptr);
    ASSERT_NE(region, nullptr);
    // Only the sizes are checked, not which part of the screen was cut. The side of the square is
    // the shorter side of the stage, and the region's size comes from its last two arguments, 100
    // and 50.
    EXPECT_EQ(square->width(), 640);
    EXPECT_EQ(square->height(), 640);
    EXPECT_EQ(region->width(), 100);
    EXPECT_EQ(region->height(), 50);
}

TEST(NativePlatforms, AlertsWithoutAWindowAreLogged) {
    ScratchFolder dir;
    ProgramRun run = runOnTestStage(
        dir, "",
        {R"(native com.quillmar.ZPUtilityMobile zpShowSimpleAlertView ["Hello", "World"])",
         R"(native com.quillmar.ZPUtilityMobile zpShowAlertViewWithOptions ["Q", "Sure?", "Yes", "No"])"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The run is headless, so the log is the only place where the text of an alert can be seen.
    EXPECT_TRUE(logHas(run, "Native alert: 'Hello' 'World'"));
    EXPECT_TRUE(
        logHas(run, "Native alert: 'Q' 'Sure?' buttons 'Yes' 'No', no window to answer it"));
}

TEST(NativePlatforms, RandomValuesLieBetweenTheBounds) {
    ScratchFolder dir;
    ProgramRun run = runOnTestStage(
        dir, "",
        {"native com.quillmar.ZPUtilityMobile zpGetRandomValueWithMinAndMax [5, 6]",
         "native com.quillmar.ZPUtilityMobile zpGetRandomValueWithMinAndMax [-2, -4]",
         R"(native com.quillmar.ZPUtilityMobile zpGetRandomValue ["x"])"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 3u);
    const json& between = run.answers[0]["result"];
    ASSERT_TRUE(between.is_number()) << between;
    // The first bound can be reached and the second cannot: 5 is allowed, 6 is not.
    EXPECT_GE(between.get<double>(), 5);
    EXPECT_LT(between.get<double>(), 6);
    // Bounds given the other way round still bound the value.
    const json& reversed = run.answers[1]["result"];
    ASSERT_TRUE(reversed.is_number()) << reversed;
    // The same rule holds with the bounds reversed, as first + r * (second - first) with r from 0
    // up to but not including 1 would give: r = 0 yields -2, and values near 1 approach -4 without
    // reaching it.
    EXPECT_LE(reversed.get<double>(), -2);
    EXPECT_GT(reversed.get<double>(), -4);
    EXPECT_TRUE(run.answers[2]["result"].is_null());
}

TEST(NativePlatforms, AnalyticsHitsAreAppendedAsJsonLines) {
    ScratchFolder dir;
    ProgramRun run = runOnTestStage(
        dir, "",
        {"unixtime 1700000000", R"(native platform.GoogleAnalytics getTracker ["UA-1"])",
         R"(native platform.GoogleAnalytics send ["UA-1", {"hitType": "screenview", "screenName": "Home Page"}])",
         R"(native platform.GoogleAnalytics send ["UA-2", {"hitType": "screenview"}])",
         "native platform.GoogleAnalytics dispatch",
         R"(native platform.GoogleAnalytics send ["UA-1", {"hitType": "event", "eventCategory": "Game event", "eventAction": "New game started"}])",
         "native platform.GoogleAnalytics dispatch"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.answers[3]["result"], false);  // a tracker nobody asked for
    // The count is 1 although two hits were sent before this dispatch, because the refused one was
    // never queued.
    EXPECT_EQ(run.answers[4]["result"], 1);
    std::ifstream in(dir.file("data") + "/analytics.jsonl");
    std::vector<json> hits;
    for (std::string line; std::getline(in, line);) hits.push_back(json::parse(line));
    // Each of the two dispatches wrote one line, so the second added to the file and did not
    // replace it.
    ASSERT_EQ(hits.size(), 2u);
    // Comparing the whole object shows that the tracking id and the time are all that is added to
    // the fields sent.
    EXPECT_EQ(hits[0], (json{{"trackingId", "UA-1"},
                             {"time", 1700000000.0},
                             {"hitType", "screenview"},
                             {"screenName", "Home Page"}}));
    EXPECT_EQ(hits[1]["eventAction"], "New game started");
}

TEST(NativePlatforms, TheNativeCommandRefusesWhatItCannotCall) {
    ScratchFolder dir;
    ProgramRun run =
        runOnTestStage(dir, "",
                       {"native com.quillmar.ZPUtilityMobile",
                        "native com.quillmar.ZPUtilityMobile zpIsSupported {}",
                        "native com.quillmar.ZPGooglePlayServices zpGamesIsSignedIn",
                        "native com.quillmar.ZPUtilityMobile zpIsSupported", "native"});
    // A refused command gives an error answer but does not end the run, so all five commands are
    // answered.
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 5u);
    // The first command names no function, and the second passes an object where the arguments
    // must be an array.
    EXPECT_TRUE(run.answers[0].contains("error"));
    EXPECT_TRUE(run.answers[1].contains("error"));
    // The desktop has no Play services half.
    EXPECT_EQ(run.answers[2]["error"], "no native half for com.quillmar.ZPGooglePlayServices");
    EXPECT_EQ(run.answers[3]["result"], true);
    // The refused commands leave no trace in the list, and the test stage makes no native calls of
    // its own at start-up.
    EXPECT_EQ(callsOf(run.answers[4]), (Calls{"com.quillmar.ZPUtilityMobile zpIsSupported"}));
}
