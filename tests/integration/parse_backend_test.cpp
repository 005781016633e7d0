/*
 * Sends requests through ZPParseUtils to a live Parse Server and checks what each callback
 * receives. The fixture builds the client, and await turns a callback into a returned Outcome by
 * polling the shared HTTP client. Where the stored data matters, the tests read the record again
 * through TestBackend with the master key, because the game's own key may not read installations.
 * Without a configured backend the tests are skipped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/codec/Uuid.h"
#include "platform/net/HttpClient.h"
#include "support/TestBackend.h"
#include "utility/ZPParseUtils.h"

namespace {

using Json = nlohmann::json;
using Text = ZPParseUtils::Text;
using OptionalJson = ZPParseUtils::OptionalJson;

// What one callback delivered. The call count starts at 0 and doubles as the finished flag of the
// loop in await; it is a count rather than a flag so that a repeated callback shows up as 2.
struct Outcome {
    int calls = 0;
    OptionalJson response;
    Text responseType;
    bool error = false;
};

// The game's client against the local backend's Parse Server.
class ParseAgainstBackend : public ::testing::Test {
protected:
    void SetUp() override {
        backend = TestBackend::fromEnvironment();
        // A skip inside SetUp also keeps GoogleTest from running the test body, so the tests use
        // backend and parse without checking them.
        if (!backend) GTEST_SKIP() << "no backend: ZPCAT_TEST_SETTINGS names no settings file";
        parse = client(backend->restKey());
    }

    // The game's client: the application id and a REST key, no master key.
    std::unique_ptr<ZPParseUtils> client(const Text& restKey) {
        // Each client made here works on the fixture's http member, the one await polls, so a test
        // may replace parse and still receive its replies.
        return ZPParseUtils::create(backend->root(), backend->appId(), restKey, http);
    }

    // Starts one request with a callback and drives the HTTP client until the callback ran.
    Outcome await(const std::function<void(ZPParseUtils::Callback)>& start) {
        Outcome outcome;
        // The callback may run inside start itself or later from poll. In the first case calls is
        // already 1 and the loop below is not entered.
        start([&outcome](const OptionalJson& response, const Text& type, bool error) {
            ++outcome.calls;
            outcome.response = response;
            outcome.responseType = type;
            outcome.error = error;
        });
        // The steady clock keeps the 20 second limit independent of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (outcome.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            http.waitForActivity(50);
            http.poll();
        }
        // A count of 0 means the time ran out. This is EXPECT because ASSERT only works in
        // functions returning void; the caller still gets an Outcome, with its default values if
        // nothing arrived.
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    // The query the start-up sync makes: the backend's function, with the REST key.
    Outcome findInstallation(const Json& installationId) {
        // The id is taken as Json instead of a string so that a test can also send null, a number
        // or an overlong text.
        return await([&](auto done) {
            parse->runParseCloudFunction("zpFindInstallation",
                                         Json{{"installationId", installationId}}, done);
        });
    }

    // The record as the backend holds it, read with the master key.
    Json record(const std::string& installationId) const {
        const std::vector<Json> found = backend->installations(installationId);
        EXPECT_EQ(found.size(), 1u) << installationId;
        // With no record the result is a null Json. Calling value() on it throws, so a test that
        // reads fields this way stops instead of comparing defaults.
        return found.empty() ? Json() : found[0];
    }

    std::optional<TestBackend> backend;
    platform::HttpClient http;
    // Declared after http, so it is destroyed first and the client never outlives the HttpClient
    // it was given.
    std::unique_ptr<ZPParseUtils> parse;
};

// One call and its expected outcome. In parameters, nullopt stands for a call without any; in
// response and responseType it stands for nothing delivered.
struct CloudCase {
    const char* name;
    const char* function;
    OptionalJson parameters;
    OptionalJson response;
    Text responseType;
    bool error;
};

// Uses WithParamInterface instead of TestWithParam because the fixture already derives from
// ::testing::Test, which may be a base only once.
class ParseCloudFunction : public ParseAgainstBackend,
                           public ::testing::WithParamInterface<CloudCase> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CloudCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CloudCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(ParseCloudFunction, ReturnsItsResult) {
    const CloudCase& c = GetParam();
    const Outcome outcome =
        await([&](auto done) { parse->runParseCloudFunction(c.function, c.parameters, done); });
    EXPECT_EQ(outcome.response, c.response);
    EXPECT_EQ(outcome.responseType, c.responseType);
    EXPECT_EQ(outcome.error, c.error);
}

// The rows fix how the type name follows from the JSON result. 42 is "int", but 4294967296 is
// 2^32, beyond 32 bits, and becomes "Number" like 2.5. An object with an "error" member sets the
// error flag yet is still delivered, while an unknown function gives the flag with neither
// response nor type. A call without result is no error: its type is "void". The row names become
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Backend, ParseCloudFunction,
    ::testing::Values(CloudCase{"HelloWithoutParameters", "hello", std::nullopt,
                                Json("Hello from ZP Cat"), "String", false},
                      CloudCase{"HelloWithAName", "hello", Json{{"name", "Tom"}},
                                Json("Hello Tom from ZP Cat"), "String", false},
                      CloudCase{"Array", "echo", Json{{"value", {1, "two", true}}},
                                Json{1, "two", true}, "Array", false},
                      CloudCase{"ObjectWithError", "echo", Json{{"value", {{"error", "boom"}}}},
                                Json{{"error", "boom"}}, "Object", true},
                      CloudCase{"Int", "echo", Json{{"value", 42}}, Json(42), "int", false},
                      CloudCase{"Number", "echo", Json{{"value", 2.5}}, Json(2.5), "Number", false},
                      CloudCase{"BeyondInt", "echo", Json{{"value", 4294967296LL}},
                                Json(4294967296LL), "Number", false},
                      CloudCase{"NoResult", "echo", Json::object(), std::nullopt, "void", false},
                      CloudCase{"UnknownFunction", "noSuchFunction", std::nullopt, std::nullopt,
                                std::nullopt, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ParseAgainstBackend, WrongRestKeyFailsTheCall) {
    parse = client("wrongKeywrongKeywrongKeywrongKeywrongKey");
    const Outcome outcome =
        await([&](auto done) { parse->runParseCloudFunction("hello", std::nullopt, done); });
    // A refused call leaves the type empty, which tells it apart from a successful call without
    // result, whose type is "void".
    EXPECT_EQ(outcome.response, std::nullopt);
    EXPECT_EQ(outcome.responseType, std::nullopt);
    EXPECT_TRUE(outcome.error);
}

TEST_F(ParseAgainstBackend, InstallationIsCreatedFoundAndUpdated) {
    const Json extra = {
        {"timeZone", "Europe/Rome"}, {"appVersion", "1.0"}, {"deviceLanguage", "it"}};
    Text installationId;
    const Outcome created = await([&](auto done) {
        // The installation id is the return value, available at once, while the object id only
        // comes with the reply. Both are needed: the first finds the record, the second addresses
        // it for updates.
        installationId = parse->createParseInstallation(
            std::nullopt, "android", "Tok-A", std::vector<std::string>{"news"}, extra, done);
    });
    ASSERT_TRUE(installationId.has_value());
    EXPECT_TRUE(std::regex_match(*installationId, std::regex("[0-9a-f-]{36}"))) << *installationId;
    ASSERT_FALSE(created.error);
    ASSERT_EQ(created.responseType, "Object");
    // A missing member yields the empty default, which the next assertion catches before the id is
    // used in an update.
    const std::string objectId = created.response->value("objectId", "");
    ASSERT_FALSE(objectId.empty());

    // The function answers the object id of the record and nothing more.
    const Outcome found = findInstallation(*installationId);
    ASSERT_EQ(found.responseType, "Array");
    EXPECT_FALSE(found.error);
    EXPECT_EQ(found.response,
              Json::array({{{"objectId", objectId}, {"installationId", *installationId}}}));

    const Json stored = record(*installationId);
    EXPECT_EQ(stored.value("objectId", ""), objectId);
    EXPECT_EQ(stored.value("deviceType", ""), "android");
    // No push type was passed in; it follows from the device type "android". The iOS test below
    // checks the opposite case.
    EXPECT_EQ(stored.value("pushType", ""), "gcm");
    EXPECT_EQ(stored.value("deviceToken", ""), "Tok-A");
    EXPECT_EQ(stored.value("channels", Json()), Json{"news"});
    EXPECT_EQ(stored.value("timeZone", ""), "Europe/Rome");
    // Establishes that the sender id is absent at first, so its presence after the update can only
    // come from that update.
    EXPECT_FALSE(stored.contains("GCMSenderId"));

    const Outcome updated = await([&](auto done) {
        parse->modifyParseInstallation(objectId, "Tok-B", std::nullopt,
                                       Json{{"GCMSenderId", "123456789012"}}, done);
    });
    EXPECT_FALSE(updated.error);
    EXPECT_EQ(updated.responseType, "Object");
    EXPECT_TRUE(updated.response->contains("updatedAt"));

    const Json after = record(*installationId);
    EXPECT_EQ(after.value("deviceToken", ""), "Tok-B");
    EXPECT_EQ(after.value("GCMSenderId", ""), "123456789012");
    // An unchanged object id, together with record() expecting exactly one match, shows that the
    // update changed the record in place.
    EXPECT_EQ(after.value("objectId", ""), objectId);
}

// A copy of the game holds the REST key, so anyone may; with it alone no installation can be
// read, neither listed, nor fetched by its object id, nor queried by its installation id.
TEST_F(ParseAgainstBackend, TheRestKeyAloneCannotReadAnotherInstallation) {
    Text otherId;
    const Outcome created = await([&](auto done) {
        otherId = parse->createParseInstallation(std::nullopt, "ios", "SecretToken", std::nullopt,
                                                 std::nullopt, done);
    });
    ASSERT_FALSE(created.error);
    const std::string objectId = created.response->value("objectId", "");
    ASSERT_FALSE(objectId.empty());

    // Each read is kept as a function awaiting its callback, so await can start them one after
    // another. They capture objectId and otherId by reference; both outlive the vector.
    const std::vector<std::function<void(ZPParseUtils::Callback)>> reads = {
        [&](auto done) {
            parse->getParseObjects("_Installation", std::nullopt, std::nullopt, 0, 100,
                                   std::nullopt, std::nullopt, done);
        },
        [&](auto done) {
            parse->getParseObjects("_Installation", objectId, std::nullopt, 0, 20, std::nullopt,
                                   std::nullopt, done);
        },
        [&](auto done) {
            parse->getParseObjects("_Installation", std::nullopt,
                                   Json{{"installationId", *otherId}}.dump(), 0, 10, std::nullopt,
                                   std::nullopt, done);
        },
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const Outcome read = await(reads[i]);
        EXPECT_TRUE(read.error) << i;
        // No partial answer may come with the error. The index in the message tells which of the
        // three reads got through.
        EXPECT_EQ(read.response, std::nullopt) << i;
    }
    // The function tells the object id to whoever knows the installation id, and no token.
    const Outcome found = findInstallation(*otherId);
    ASSERT_EQ(found.responseType, "Array");
    // Searches the whole serialized answer, so the token is noticed under whatever member name it
    // might appear.
    EXPECT_EQ(found.response->dump().find("SecretToken"), std::string::npos);
    // Null, a number and a text of 65 characters must all be refused as ids, whereas the
    // 36-character id above is accepted.
    for (const Json& notAnId : {Json(), Json(42), Json(std::string(65, 'a'))}) {
        EXPECT_TRUE(findInstallation(notAnId).error) << notAnId;
    }
}

TEST_F(ParseAgainstBackend, IosInstallationHasNoPushType) {
    Text installationId;
    const Outcome created = await([&](auto done) {
        installationId = parse->createParseInstallation(std::nullopt, "ios", std::nullopt,
                                                        std::nullopt, std::nullopt, done);
    });
    ASSERT_FALSE(created.error);
    const Json stored = record(*installationId);
    EXPECT_EQ(stored.value("deviceType", ""), "ios");
    // Checks absence with contains() because value() with a default could not tell a missing
    // member from an empty one.
    EXPECT_FALSE(stored.contains("pushType"));
}

TEST_F(ParseAgainstBackend, QueryPagesInOrder) {
    // A random tag on the rows keeps those left by earlier runs out of the query, which filters on
    // it.
    const std::string run = platform::randomUuid().value_or("run");
    // Clients may not create classes; the backend's tools (the master key) make this one.
    ASSERT_EQ(backend
                  ->request(platform::HttpRequest::Method::Post, "classes/ZPTestScore",
                            Json{{"run", "schema"}, {"score", 0}})
                  .status,
              201);
    // Stored out of order on purpose, so that the order of insertion cannot pass for the requested
    // one.
    for (int score : {1, 3, 2}) {
        const Outcome created = await([&](auto done) {
            parse->createParseObject("ZPTestScore", Json{{"run", run}, {"score", score}}, done);
        });
        ASSERT_FALSE(created.error) << score;
    }
    const std::string where = Json{{"run", run}}.dump();
    const Outcome page = await([&](auto done) {
        parse->getParseObjects("ZPTestScore", std::nullopt, where, 1, 1, "-score", std::nullopt,
                               done);
    });
    ASSERT_EQ(page.responseType, "Array");
    ASSERT_EQ(page.response->size(), 1u);
    // In descending order the scores are 3, 2, 1; skipping one and taking one leaves 2. The order
    // of insertion would have given 3.
    EXPECT_EQ((*page.response)[0].value("score", 0), 2);
}

TEST_F(ParseAgainstBackend, ModifyingAMissingObjectFails) {
    const Outcome outcome = await([&](auto done) {
        parse->modifyParseObject("_Installation", "noSuchObject", Json{{"deviceToken", "x"}}, done);
    });
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(outcome.response, std::nullopt);
}

}  // namespace
