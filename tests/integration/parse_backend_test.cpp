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
        if (!backend) GTEST_SKIP() << "no backend: ZPCAT_TEST_SETTINGS names no settings file";
        parse = client(backend->restKey(), backend->masterKey());
    }

    std::unique_ptr<ZPParseUtils> client(const Text& restKey, const Text& masterKey) {
        return ZPParseUtils::create(backend->root(), backend->appId(), restKey, masterKey, http);
    }

    // Starts one request with a callback and drives the HTTP client until the callback ran.
    Outcome await(const std::function<void(ZPParseUtils::Callback)>& start) {
        Outcome outcome;
        start([&outcome](const OptionalJson& response, const Text& type, bool error) {
            ++outcome.calls;
            outcome.response = response;
            outcome.responseType = type;
            outcome.error = error;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (outcome.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            http.waitForActivity(50);
            http.poll();
        }
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    Outcome queryInstallation(const std::string& installationId) {
        const std::string where = R"({"installationId":")" + installationId + R"("})";
        return await([&](auto done) {
            parse->getParseObjects("_Installation", std::nullopt, where, 0, 10, std::nullopt,
                                   std::nullopt, done);
        });
    }

    std::optional<TestBackend> backend;
    platform::HttpClient http;
    std::unique_ptr<ZPParseUtils> parse;
};

struct CloudCase {
    const char* name;
    const char* function;
    OptionalJson parameters;
    OptionalJson response;
    Text responseType;
    bool error;
};

class ParseCloudFunction : public ParseAgainstBackend,
                           public ::testing::WithParamInterface<CloudCase> {};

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
    parse = client("wrongKeywrongKeywrongKeywrongKeywrongKey", std::nullopt);
    const Outcome outcome =
        await([&](auto done) { parse->runParseCloudFunction("hello", std::nullopt, done); });
    EXPECT_EQ(outcome.response, std::nullopt);
    EXPECT_EQ(outcome.responseType, std::nullopt);
    EXPECT_TRUE(outcome.error);
}

TEST_F(ParseAgainstBackend, InstallationIsCreatedFoundAndUpdated) {
    const Json extra = {
        {"timeZone", "Europe/Rome"}, {"appVersion", "1.0"}, {"deviceLanguage", "it"}};
    Text installationId;
    const Outcome created = await([&](auto done) {
        installationId = parse->createParseInstallation(
            std::nullopt, "android", "Tok-A", std::vector<std::string>{"news"}, extra, done);
    });
    ASSERT_TRUE(installationId.has_value());
    EXPECT_TRUE(std::regex_match(*installationId, std::regex("[0-9a-f-]{36}"))) << *installationId;
    ASSERT_FALSE(created.error);
    ASSERT_EQ(created.responseType, "Object");
    const std::string objectId = created.response->value("objectId", "");
    ASSERT_FALSE(objectId.empty());

    const Outcome found = queryInstallation(*installationId);
    ASSERT_EQ(found.responseType, "Array");
    EXPECT_FALSE(found.error);
    EXPECT_EQ(parse->lastGetParseObjectResult(), found.response);
    const OptionalJson record = ZPParseUtils::getParseObjectWithProperty(
        "installationId", Json(*installationId), found.response);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->value("objectId", ""), objectId);
    EXPECT_EQ(record->value("deviceType", ""), "android");
    EXPECT_EQ(record->value("pushType", ""), "gcm");
    EXPECT_EQ(record->value("deviceToken", ""), "Tok-A");
    EXPECT_EQ(record->value("channels", Json()), Json{"news"});
    EXPECT_EQ(record->value("timeZone", ""), "Europe/Rome");
    EXPECT_FALSE(record->contains("GCMSenderId"));

    const Outcome byObjectId = await([&](auto done) {
        parse->getParseObjects("_Installation", objectId, std::nullopt, 0, 20, std::nullopt,
                               std::nullopt, done);
    });
    ASSERT_EQ(byObjectId.responseType, "Array");
    ASSERT_EQ(byObjectId.response->size(), 1u);
    EXPECT_EQ((*byObjectId.response)[0].value("installationId", ""), *installationId);

    const Outcome updated = await([&](auto done) {
        parse->modifyParseInstallation(objectId, "Tok-B", std::nullopt,
                                       Json{{"GCMSenderId", "123456789012"}}, done);
    });
    EXPECT_FALSE(updated.error);
    EXPECT_EQ(updated.responseType, "Object");
    EXPECT_TRUE(updated.response->contains("updatedAt"));

    const Outcome after = queryInstallation(*installationId);
    ASSERT_EQ(after.responseType, "Array");
    ASSERT_EQ(after.response->size(), 1u);
    EXPECT_EQ((*after.response)[0].value("deviceToken", ""), "Tok-B");
    EXPECT_EQ((*after.response)[0].value("GCMSenderId", ""), "123456789012");
    EXPECT_EQ((*after.response)[0].value("objectId", ""), objectId);
}

TEST_F(ParseAgainstBackend, IosInstallationHasNoPushType) {
    Text installationId;
    const Outcome created = await([&](auto done) {
        installationId = parse->createParseInstallation(std::nullopt, "ios", std::nullopt,
                                                        std::nullopt, std::nullopt, done);
    });
    ASSERT_FALSE(created.error);
    const Outcome found = queryInstallation(*installationId);
    ASSERT_EQ(found.responseType, "Array");
    ASSERT_EQ(found.response->size(), 1u);
    EXPECT_EQ((*found.response)[0].value("deviceType", ""), "ios");
    EXPECT_FALSE((*found.response)[0].contains("pushType"));
}

TEST_F(ParseAgainstBackend, QueryPagesInOrder) {
    const std::string run = platform::randomUuid().value_or("run");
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
