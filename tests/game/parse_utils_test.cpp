/*
 * Checks ZPParseUtils, a client for the Parse REST API, against a loopback server that gives
 * scripted replies and records what it receives. The ParseClient fixture joins the server, an HTTP
 * client and the Parse client. A typical test scripts a reply for a path, makes a call, polls the
 * HTTP client until nothing is in flight, then compares the recorded requests, callback runs and
 * log lines. Tables cover request shapes, queries, refused calls, busy kinds and replies; other
 * tests cover list search, configuration and the instance shared through a GameSession.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../platform/support/LoopbackHttpServer.h"
#include "../platform/support/RefusingLoopbackPort.h"
#include "game/GameSession.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"
#include "platform/net/HttpClient.h"
#include "support/ScratchFolder.h"
#include "utility/ZPParseUtils.h"

namespace {

using namespace std::chrono_literals;
using platform::test::LoopbackHttpServer;
using platform::test::ReceivedRequest;
using platform::test::ScriptedReply;
using Json = nlohmann::json;
using Text = ZPParseUtils::Text;
using OptionalJson = ZPParseUtils::OptionalJson;

// The two keys differ, so a mix-up of the headers would show. The REST key is also searched for in
// the log after each fixture test, so it must be a text that no ordinary log line contains.
const std::string kAppId = "appIdappIdappIdappIdappIdappIdappIdappId";
const std::string kRestKey = "restKeyrestKeyrestKeyrestKeyrestKeyrestK";

// The three arguments of one callback. An absent response is not the same as a JSON null: a null
// result arrives as a Json value with the type "null", while an absent one comes with "void" or,
// after a failure, with no type.
struct CallbackRun {
    OptionalJson response;
    Text responseType;
    bool error = false;
};

// Every run of the callbacks it hands out, under the name given to each.
struct CallbackLog {
    // The callback points back to this log, so the log must outlive the requests it was handed to
    // and must not be moved meanwhile.
    ZPParseUtils::Callback make(const std::string& name) {
        return [this, name](const OptionalJson& response, const Text& type, bool error) {
            // The arguments are copied, so a run can be checked long after the callback has
            // returned.
            runs.emplace_back(name, CallbackRun{response, type, error});
        };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& run : runs) result.push_back(run.first);
        return result;
    }
    // Runs are kept in the order they happened, which the tests for a first and a following call
    // rely on.
    std::vector<std::pair<std::string, CallbackRun>> runs;
};

// A delay holds the reply back, for tests that need a request to be still unanswered when they act
// again.
ScriptedReply replying(int status, std::string body,
                       std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.delay = delay;
    return reply;
}

// Undoes the encoding of a query part: "a%20b+c" becomes "a b c". An escape cut short at the end
// of the text is copied as it stands, and one with no hex digit after the percent sign makes
// std::stoi throw.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two hex digits; the loop's own step then passes the percent sign.
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::string pathOf(const ReceivedRequest& request) {
    // Without a question mark find gives npos, and substr then returns the whole target.
    return request.target.substr(0, request.target.find('?'));
}

// Splits the query into names and values. The text is split first and decoded afterwards, so an
// encoded ampersand or equals sign inside a value is not taken for a separator. A repeated name
// keeps its last value, and a name without an equals sign gets an empty one.
std::map<std::string, std::string> queryOf(const ReceivedRequest& request) {
    std::map<std::string, std::string> query;
    const std::size_t mark = request.target.find('?');
    if (mark == std::string::npos) return query;
    std::string rest = request.target.substr(mark + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string pair = rest.substr(0, amp);
        const std::size_t eq = pair.find('=');
        query[percentDecoded(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : percentDecoded(pair.substr(eq + 1));
        // After the last pair there is no ampersand left, and the empty rest ends the loop.
        rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
    }
    return query;
}

class ParseClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listening());
        // The sink writes into this fixture, so it must be taken away again before the fixture is
        // destroyed.
        platform::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    // Removes the sink first, then looks for the REST key in each line collected. Every test built
    // on this fixture thereby also checks that the key is not logged, whatever else it is about.
    void TearDown() override {
        platform::setLogSink({});
        for (const std::string& line : logLines) {
            EXPECT_EQ(line.find(kRestKey), std::string::npos) << line;
        }
    }

    // Drives the HTTP client as the game loop does, until nothing is in flight.
    void runUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (http.inFlight() > 0) {
            // A failed assertion here leaves only this function; the test goes on and its own
            // checks run on what has arrived so far.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "replies did not arrive";
            // Waiting before each poll keeps the loop from spinning while a delayed reply is on
            // its way.
            http.waitForActivity(20);
            http.poll();
        }
    }

    // The order of the members matters. The Parse client is made from the server's address and the
    // HTTP client, so both must be declared before it, and it is destroyed before either of them.
    LoopbackHttpServer server;
    platform::HttpClient http;
    std::unique_ptr<ZPParseUtils> parse =
        ZPParseUtils::create(server.url("/1/"), kAppId, kRestKey, http);
    CallbackLog callbacks;
    std::vector<std::string> logLines;
};

// --- Addresses, methods, header sets and bodies -------------------------------------------------

struct ShapeCase {
    const char* name;
    std::function<void(ZPParseUtils&)> call;
    const char* method;
    // Used twice: as the path the reply is scripted for and as the path the request must have.
    const char* path;
    // Empty: the request has no body.
    std::string body;
};

// GoogleTest finds this overload through the type of its argument and prints the name when a case
// fails. Without it the failure message would show the raw bytes of the struct. The other case
// types below have one for the same reason.
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseRequestShape : public ParseClient, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParseRequestShape, GoesToItsAddressWithItsHeadersAndBody) {
    const ShapeCase& c = GetParam();
    server.script(c.path, replying(200, "{}"));
    c.call(*parse);
    runUntilIdle();

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const ReceivedRequest& request = received[0];
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(pathOf(request), c.path);

    // Every kind goes with the REST key; the client has no master key to send.
    EXPECT_EQ(request.header("X-Parse-Application-Id"), kAppId);
    EXPECT_EQ(request.header("X-Parse-REST-API-Key"), kRestKey);
    EXPECT_EQ(request.header("X-Parse-Master-Key"), std::nullopt);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // Keeps only the headers the client itself is meant to set, so those the HTTP layer adds do
    // not matter. The exact list then fails on an extra, a repeated or a reordered header, and not
    // just on a missing one.
    std::vector<std::string> ours;
    for (const auto& [name, value] : request.headers) {
        if (name.rfind("X-Parse-", 0) == 0 || name == "Content-Type") ours.push_back(name);
    }
    EXPECT_THAT(ours, ::testing::ElementsAre("X-Parse-Application-Id", "X-Parse-REST-API-Key",
                                             "Content-Type"));

    if (c.body.empty()) {
        EXPECT_EQ(request.body, "");
    } else {
        // Both sides are parsed before comparing, so member order and white space play no part.
        EXPECT_EQ(Json::parse(request.body), Json::parse(c.body)) << request.body;
    }
}

// A cloud function called without parameters sends no body at all, not an empty object. Creating
// uses POST on the class, changing uses PUT on the object's own address, and installations are
// objects of the class _Installation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParseRequestShape,
    ::testing::Values(
        ShapeCase{"CloudFunctionWithParameters",
                  [](ZPParseUtils& p) {
                      p.runParseCloudFunction("hello", Json{{"name", "Tom"}});
                  },
                  "POST", "/1/functions/hello", R"({"name":"Tom"})"},
        ShapeCase{"CloudFunctionWithoutParameters",
                  [](ZPParseUtils& p) { p.runParseCloudFunction("hello"); }, "POST",
                  "/1/functions/hello", ""},
        ShapeCase{"CreateObject",
                  [](ZPParseUtils& p) {
                      p.createParseObject("GameScore", Json{{"score", 5}});
                  },
                  "POST", "/1/classes/GameScore", R"({"score":5})"},
        ShapeCase{"ModifyObject",
                  [](ZPParseUtils& p) {
                      p.modifyParseObject("GameScore", "xWMyZ4YEGZ", Json{{"score", 6}});
                  },
                  "PUT", "/1/classes/GameScore/xWMyZ4YEGZ", R"({"score":6})"},
        ShapeCase{"GetObjects", [](ZPParseUtils& p) { p.getParseObjects("GameScore"); }, "GET",
                  "/1/classes/GameScore", ""},
        ShapeCase{"AndroidInstallationWithEverything",
                  [](ZPParseUtils& p) {
                      // The push type in the expected body is not passed in: the client adds "gcm"
                      // for the device type android. The extra parameters end up beside the fixed
                      // members and not in an object of their own.
                      p.createParseInstallation(
                          "0b5c3a6e-1111-4222-8333-444455556666", "android", "tok",
                          std::vector<std::string>{"news"},
                          Json{{"timeZone", "Europe/Rome"}, {"appVersion", "1.2"}});
                  },
                  "POST", "/1/classes/_Installation",
                  R"({"installationId":"0b5c3a6e-1111-4222-8333-444455556666",
                      "deviceType":"android","deviceToken":"tok","pushType":"gcm",
                      "channels":["news"],"timeZone":"Europe/Rome","appVersion":"1.2"})"},
        ShapeCase{"IosInstallationHasNoPushType",
                  [](ZPParseUtils& p) { p.createParseInstallation("ABC", "ios"); }, "POST",
                  "/1/classes/_Installation", R"({"installationId":"ABC","deviceType":"ios"})"},
        ShapeCase{"ExtraParameterReplacesTheDeviceType",
                  [](ZPParseUtils& p) {
                      // Extra parameters are applied over the members the client builds, so
                      // "winphone" takes the place of "ios" instead of being ignored.
                      p.createParseInstallation("abc", "ios", std::nullopt, std::nullopt,
                                                Json{{"deviceType", "winphone"}});
                  },
                  "POST", "/1/classes/_Installation",
                  R"({"installationId":"abc","deviceType":"winphone"})"},
        ShapeCase{"InstallationTokenUpdate",
                  [](ZPParseUtils& p) {
                      // An update names the object in the address, so neither the installation id
                      // nor the device type is repeated in the body.
                      p.modifyParseInstallation("oid123", "tok", std::nullopt,
                                                Json{{"GCMSenderId", "123456789012"}});
                  },
                  "PUT", "/1/classes/_Installation/oid123",
                  R"({"deviceToken":"tok","GCMSenderId":"123456789012"})"},
        ShapeCase{"InstallationChannelsOnly",
                  [](ZPParseUtils& p) {
                      // Only what was given is sent; the missing token leaves no member behind,
                      // not even a null.
                      p.modifyParseInstallation("oid123", std::nullopt,
                                                std::vector<std::string>{"a", "b"});
                  },
                  "PUT", "/1/classes/_Installation/oid123", R"({"channels":["a","b"]})"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Query parameters ------------------------------------------------------------------------

struct QueryCase {
    const char* name;
    std::function<void(ZPParseUtils&)> call;
    // Compared as a whole map with the decoded query, so a parameter too many fails as surely as
    // one missing.
    std::map<std::string, std::string> expected;
};

void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseQueryParameters : public ParseClient, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(ParseQueryParameters, SendsExactlyTheseParameters) {
    // An empty list of results is enough here, as the test looks only at the request.
    server.script("/1/classes/_Installation", replying(200, R"({"results":[]})"));
    GetParam().call(*parse);
    runUntilIdle();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(queryOf(received[0]), GetParam().expected) << received[0].target;
}

INSTANTIATE_TEST_SUITE_P(
    GetObjects, ParseQueryParameters,
    ::testing::Values(QueryCase{"ObjectIdSendsOnlyWhere",
                                [](ZPParseUtils& p) {
                                    // An object id overrides the rest of the query: the filter on
                                    // the device type, the offset 5, the limit 7 and the order are
                                    // all given, yet none of them is sent. The condition is built
                                    // from the id alone.
                                    p.getParseObjects("_Installation", "Ed1nuqPvcm",
                                                      R"({"deviceType":"ios"})", 5, 7,
                                                      "-createdAt");
                                },
                                {{"where", R"({"objectId":"Ed1nuqPvcm"})"}}},
                      QueryCase{"ObjectIdWithInclude",
                                [](ZPParseUtils& p) {
                                    // The include option is the one that is still sent beside an
                                    // object id.
                                    p.getParseObjects("_Installation", "Ed1nuqPvcm", std::nullopt,
                                                      0, 20, std::nullopt, "user");
                                },
                                {{"where", R"({"objectId":"Ed1nuqPvcm"})"}, {"include", "user"}}},
                      QueryCase{"Defaults",
                                [](ZPParseUtils& p) { p.getParseObjects("_Installation"); },
                                {{"skip", "0"}, {"limit", "20"}}},
                      QueryCase{"EverythingWithoutObjectId",
                                [](ZPParseUtils& p) {
                                    // The space and the ampersand in the condition must be encoded
                                    // on the way out. Left bare, the ampersand would cut the
                                    // condition short and start a further parameter.
                                    p.getParseObjects("_Installation", std::nullopt,
                                                      R"({"installationId":"a b&c"})", 3, 10,
                                                      "-updatedAt", "user");
                                },
                                {{"skip", "3"},
                                 {"limit", "10"},
                                 {"where", R"({"installationId":"a b&c"})"},
                                 {"order", "-updatedAt"},
                                 {"include", "user"}}},
                      QueryCase{"ZeroOffsetAndLimitAreAccepted",
                                [](ZPParseUtils& p) {
                                    // Zero is a value like any other here and must not be taken
                                    // for a missing argument.
                                    p.getParseObjects("_Installation", std::nullopt, std::nullopt,
                                                      0, 0);
                                },
                                {{"skip", "0"}, {"limit", "0"}}}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Refused calls -------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // The callback is handed in so that the test can show it is not run: a refused call gives no
    // answer other than its log line.
    std::function<void(ZPParseUtils&, ZPParseUtils::Callback)> call;
    const char* logLine;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseRefusal : public ParseClient, public ::testing::WithParamInterface<RefusalCase> {};

// Both paths have a ready reply, so a request that slipped through would be answered and run the
// callback, and would not go unnoticed. The log must hold exactly one line, which rules out a
// second message for a second fault in the same call.
TEST_P(ParseRefusal, LogsItsLineAndSendsNothing) {
    server.script("/1/classes/_Installation", replying(200, "{}"));
    server.script("/1/classes/GameScore", replying(200, "{}"));
    GetParam().call(*parse, callbacks.make("refused"));
    runUntilIdle();
    EXPECT_THAT(logLines, ::testing::ElementsAre(GetParam().logLine));
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(callbacks.runs.empty());
}

// All the faults of a query share this one message, whether the class, the offset or the limit is
// to blame.
constexpr const char* kQueryRefused =
    "ZPParseUtils::getParseObjects -> parse className is required or offset/limit can't be "
    "negative and must be integer numbers";

INSTANTIATE_TEST_SUITE_P(
    Validation, ParseRefusal,
    ::testing::Values(
        RefusalCase{
            "CreateWithoutClass",
            [](ZPParseUtils& p, auto cb) { p.createParseObject(std::nullopt, Json::object(), cb); },
            "ZPParseUtils::createParseObject -> 'className' is required"},
        RefusalCase{"ModifyWithoutClass",
                    [](ZPParseUtils& p, auto cb) {
                        p.modifyParseObject(std::nullopt, "abc", Json::object(), cb);
                    },
                    "ZPParseUtils::modifyParseObject -> 'className' is required"},
        RefusalCase{"ModifyWithoutClassOrObjectIdNamesTheClass",
                    [](ZPParseUtils& p, auto cb) {
                        // The class and the object id are both missing; the class is checked first
                        // and only that is logged.
                        p.modifyParseObject(std::nullopt, std::nullopt, Json::object(), cb);
                    },
                    "ZPParseUtils::modifyParseObject -> 'className' is required"},
        RefusalCase{"ModifyWithoutObjectId",
                    [](ZPParseUtils& p, auto cb) {
                        p.modifyParseObject("GameScore", std::nullopt, Json::object(), cb);
                    },
                    "ZPParseUtils::modifyParseObject -> 'object id' is required"},
        RefusalCase{"QueryWithoutClass",
                    [](ZPParseUtils& p, auto cb) {
                        p.getParseObjects(std::nullopt, std::nullopt, std::nullopt, 0, 20,
                                          std::nullopt, std::nullopt, cb);
                    },
                    kQueryRefused},
        RefusalCase{"FractionalOffset",
                    [](ZPParseUtils& p, auto cb) {
                        // The offset and the limit accept fractions as arguments, so whether they
                        // are whole numbers is checked when the call is made.
                        p.getParseObjects("GameScore", std::nullopt, std::nullopt, 1.5, 20,
                                          std::nullopt, std::nullopt, cb);
                    },
                    kQueryRefused},
        RefusalCase{"NegativeOffset",
                    [](ZPParseUtils& p, auto cb) {
                        p.getParseObjects("GameScore", std::nullopt, std::nullopt, -1, 20,
                                          std::nullopt, std::nullopt, cb);
                    },
                    kQueryRefused},
        RefusalCase{"NegativeLimit",
                    [](ZPParseUtils& p, auto cb) {
                        p.getParseObjects("GameScore", std::nullopt, std::nullopt, 0, -1,
                                          std::nullopt, std::nullopt, cb);
                    },
                    kQueryRefused},
        RefusalCase{"LimitBeyond32Bits",
                    [](ZPParseUtils& p, auto cb) {
                        // This is one more than 2147483647, the largest 32-bit signed integer, and
                        // is refused although it is a whole number.
                        p.getParseObjects("GameScore", std::nullopt, std::nullopt, 0, 2147483648.0,
                                          std::nullopt, std::nullopt, cb);
                    },
                    kQueryRefused},
        RefusalCase{"InstallationWithoutDeviceType",
                    [](ZPParseUtils& p, auto cb) {
                        // The call returns no id even though "abc" was passed in. That sets a
                        // refusal apart from a create that is dropped because another is in
                        // flight, which still returns its id.
                        EXPECT_EQ(p.createParseInstallation("abc", std::nullopt, "tok",
                                                            std::nullopt, std::nullopt, cb),
                                  std::nullopt);
                    },
                    "ZPParseUtils::createParseInstallation -> 'Device Type' is required"},
        RefusalCase{"TokenUpdateWithoutObjectId",
                    [](ZPParseUtils& p, auto cb) {
                        p.modifyParseInstallation(std::nullopt, "tok", std::nullopt, std::nullopt,
                                                  cb);
                    },
                    "ZPParseUtils::modifyParseInstallation -> 'object id' is required"},
        RefusalCase{"InstallationUpdateWithNothingNamesTheObjectIdFirst",
                    [](ZPParseUtils& p, auto cb) {
                        // Here the object id is missing as well as the token and the channels, and
                        // the id is named first.
                        p.modifyParseInstallation(std::nullopt, std::nullopt, std::nullopt,
                                                  Json{{"a", 1}}, cb);
                    },
                    "ZPParseUtils::modifyParseInstallation -> 'object id' is required"},
        RefusalCase{"InstallationUpdateWithoutTokenOrChannels",
                    [](ZPParseUtils& p, auto cb) {
                        // Extra parameters alone do not make an update; a token or a list of
                        // channels has to be there too.
                        p.modifyParseInstallation("oid", std::nullopt, std::nullopt,
                                                  Json{{"timeZone", "UTC"}}, cb);
                    },
                    "ZPParseUtils::modifyParseInstallation -> no parameter has been passed"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- One request of a kind in flight -------------------------------------------------------

struct KindCase {
    const char* name;
    const char* path;
    // Makes a minimal valid call of this kind, so that the tests for busy kinds and for replies
    // can run alike over them all.
    std::function<void(ZPParseUtils&, ZPParseUtils::Callback)> call;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

// The order is fixed, because the reply cases pick an entry by its index. Creating and querying
// share a path and differ in their method, so where both are in flight one scripted reply has to
// suit both.
const std::vector<KindCase> kKinds = {
    {"CloudFunction", "/1/functions/hello",
     [](ZPParseUtils& p, auto cb) { p.runParseCloudFunction("hello", std::nullopt, cb); }},
    {"CreateObject", "/1/classes/GameScore",
     [](ZPParseUtils& p, auto cb) { p.createParseObject("GameScore", Json::object(), cb); }},
    {"ModifyObject", "/1/classes/GameScore/abc",
     [](ZPParseUtils& p, auto cb) { p.modifyParseObject("GameScore", "abc", Json::object(), cb); }},
    {"GetObjects", "/1/classes/GameScore",
     [](ZPParseUtils& p, auto cb) {
         p.getParseObjects("GameScore", std::nullopt, std::nullopt, 0, 20, std::nullopt,
                           std::nullopt, cb);
     }},
};

class ParseBusyKind : public ParseClient, public ::testing::WithParamInterface<KindCase> {};

// The second call is dropped while the first is unanswered: its callback is not run, no request
// reaches the server and no line is logged. A caller therefore gets no sign of it and must not
// wait for that callback.
TEST_P(ParseBusyKind, SecondCallWhileBusyIsDroppedWithoutATrace) {
    const KindCase& kind = GetParam();
    // The body holds both "result" and "results", so the same reply does for each kind. The delay
    // keeps the first request open while the second call is made.
    server.script(kind.path, replying(200, R"({"result":1,"results":[]})", 100ms));
    kind.call(*parse, callbacks.make("first"));
    kind.call(*parse, callbacks.make("second"));
    runUntilIdle();

    EXPECT_THAT(callbacks.names(), ::testing::ElementsAre("first"));
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_TRUE(logLines.empty());
}

// The call is repeated from inside its own callback. That works only if the client marks the kind
// as free before it runs the callback; were it freed afterwards, the nested call would be dropped
// and "again" would not appear.
TEST_P(ParseBusyKind, KindIsFreeAgainWhenItsCallbackRuns) {
    const KindCase& kind = GetParam();
    server.script(kind.path, replying(200, R"({"result":1,"results":[]})"));
    kind.call(*parse, [&](const OptionalJson&, const Text&, bool) {
        callbacks.runs.emplace_back("first", CallbackRun{});
        kind.call(*parse, callbacks.make("again"));
    });
    // The nested request is in flight by the time the loop looks again, so this one run covers
    // both.
    runUntilIdle();

    EXPECT_THAT(callbacks.names(), ::testing::ElementsAre("first", "again"));
    EXPECT_EQ(server.received().size(), 2u);
}

// An HTTP failure has to release the kind just as a success does, or one bad reply would block
// that kind for good. The reply is scripted anew between the calls, so the first run reports an
// error and the second does not.
TEST_P(ParseBusyKind, FailedRequestFreesTheKind) {
    const KindCase& kind = GetParam();
    server.script(kind.path, replying(500, "{}"));
    kind.call(*parse, callbacks.make("failed"));
    runUntilIdle();
    server.script(kind.path, replying(200, R"({"result":1,"results":[]})"));
    kind.call(*parse, callbacks.make("next"));
    runUntilIdle();

    EXPECT_THAT(callbacks.names(), ::testing::ElementsAre("failed", "next"));
    EXPECT_TRUE(callbacks.runs[0].second.error);
    EXPECT_FALSE(callbacks.runs[1].second.error);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParseBusyKind, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.name); });

// The limit of one request holds for each kind by itself, so the four calls made in a row are all
// in flight together. The order in which their replies arrive is not fixed, hence the comparison
// without order.
TEST_F(ParseClient, EveryKindHasItsOwnRequestInFlight) {
    for (const KindCase& kind : kKinds) {
        server.script(kind.path, replying(200, R"({"result":1,"results":[]})", 50ms));
    }
    for (const KindCase& kind : kKinds) kind.call(*parse, callbacks.make(kind.name));
    EXPECT_EQ(http.inFlight(), kKinds.size());
    runUntilIdle();
    EXPECT_THAT(callbacks.names(), ::testing::UnorderedElementsAre("CloudFunction", "CreateObject",
                                                                   "ModifyObject", "GetObjects"));
}

// The first call passes no id and gets a generated one back; the second passes its own and gets
// that back although its request is dropped. A returned id therefore does not prove that anything
// was sent.
TEST_F(ParseClient, InstallationIdIsReturnedEvenWhenTheCreateIsDropped) {
    server.script("/1/classes/_Installation", replying(200, R"({"objectId":"o1"})", 100ms));
    const Text first = parse->createParseInstallation(
        std::nullopt, "ios", std::nullopt, std::nullopt, std::nullopt, callbacks.make("first"));
    const Text second = parse->createParseInstallation(
        "given-id", "ios", std::nullopt, std::nullopt, std::nullopt, callbacks.make("second"));
    runUntilIdle();

    // The fixed 4 and the choice of 8, 9, a or b are the version and variant digits of a random
    // UUID, and capitals are not accepted.
    const std::regex lowerCaseUuid(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(std::regex_match(*first, lowerCaseUuid)) << *first;
    EXPECT_EQ(second, "given-id");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    // The returned id must be the one that was sent, since the caller knows the installation by
    // it.
    EXPECT_EQ(Json::parse(received[0].body).at("installationId"), *first);
    EXPECT_THAT(callbacks.names(), ::testing::ElementsAre("first"));
}

// --- What the callback receives ------------------------------------------------------------

struct ReplyCase {
    const char* name;
    std::size_t kind;  // index into kKinds
    int status;
    std::string body;
    // No response and no type together mean that the request failed. No response with the type
    // "void" means that it succeeded but the expected member was not in the reply.
    OptionalJson response;
    Text responseType;
    bool error;
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

// Type names follow the value and not its spelling: 5.0 is whole and within 32 bits, so it counts
// as "int", while 2147483648 is one too large and counts as "Number", as 2.5 does.
class ParseReply : public ParseClient, public ::testing::WithParamInterface<ReplyCase> {};

// Compares all three callback arguments, since a caller has to read them together: an error flag
// may come with a response or without one.
TEST_P(ParseReply, ReachesTheCallbackAs) {
    const ReplyCase& c = GetParam();
    const KindCase& kind = kKinds[c.kind];
    server.script(kind.path, replying(c.status, c.body));
    kind.call(*parse, callbacks.make("reply"));
    runUntilIdle();

    ASSERT_EQ(callbacks.runs.size(), 1u);
    const CallbackRun& run = callbacks.runs[0].second;
    EXPECT_EQ(run.response, c.response);
    EXPECT_EQ(run.responseType, c.responseType);
    EXPECT_EQ(run.error, c.error);
}

// Indices into kKinds, which must be kept in step with its order.
constexpr std::size_t kCloud = 0, kCreate = 1, kModify = 2, kQuery = 3;

// A cloud function hands over the member "result" and a query the member "results", while creating
// and changing hand over the whole reply. An object that holds "error" sets the error flag but is
// still delivered. For a cloud function that means the object inside "result": an "error" beside
// it is not looked at. A failing status, a body that is not JSON or one nested 100000 levels deep
// gives no response, no type and an error, even if the body looks usable.
INSTANTIATE_TEST_SUITE_P(
    Convention, ParseReply,
    ::testing::Values(
        ReplyCase{"CloudArray", kCloud, 200, R"({"result":[1,"two"]})", Json{1, "two"}, "Array",
                  false},
        ReplyCase{"CloudObjectWithError", kCloud, 200, R"({"result":{"error":"boom"}})",
                  Json{{"error", "boom"}}, "Object", true},
        ReplyCase{"CloudObject", kCloud, 200, R"({"result":{"ok":1}})", Json{{"ok", 1}}, "Object",
                  false},
        ReplyCase{"CloudString", kCloud, 200, R"({"result":"hi"})", Json("hi"), "String", false},
        ReplyCase{"CloudBoolean", kCloud, 200, R"({"result":false})", Json(false), "Boolean",
                  false},
        ReplyCase{"CloudInt", kCloud, 200, R"({"result":42})", Json(42), "int", false},
        ReplyCase{"CloudSmallestInt", kCloud, 200, R"({"result":-2147483648})", Json(-2147483648LL),
                  "int", false},
        ReplyCase{"CloudWholeNumberWrittenWithAFraction", kCloud, 200, R"({"result":5.0})",
                  Json(5.0), "int", false},
        ReplyCase{"CloudBeyondInt", kCloud, 200, R"({"result":2147483648})", Json(2147483648LL),
                  "Number", false},
        ReplyCase{"CloudFraction", kCloud, 200, R"({"result":2.5})", Json(2.5), "Number", false},
        ReplyCase{"CloudNull", kCloud, 200, R"({"result":null})", Json(nullptr), "null", false},
        ReplyCase{"CloudWithoutResult", kCloud, 200, R"({"other":1})", std::nullopt, "void", false},
        ReplyCase{"CloudErrorBesideNoResult", kCloud, 200, R"({"error":"x"})", std::nullopt, "void",
                  false},
        ReplyCase{"CreateWholeReply", kCreate, 201, R"({"objectId":"o1","createdAt":"t"})",
                  Json{{"objectId", "o1"}, {"createdAt", "t"}}, "Object", false},
        ReplyCase{"CreateReplyWithError", kCreate, 200, R"({"code":1,"error":"bad"})",
                  Json{{"code", 1}, {"error", "bad"}}, "Object", true},
        ReplyCase{"ModifyWholeReply", kModify, 200, R"({"updatedAt":"t"})",
                  Json{{"updatedAt", "t"}}, "Object", false},
        ReplyCase{"QueryResults", kQuery, 200, R"({"results":[{"a":1}]})", Json{{{"a", 1}}},
                  "Array", false},
        ReplyCase{"QueryWithoutResults", kQuery, 200, R"({})", std::nullopt, "void", false},
        ReplyCase{"HttpErrorStatus", kCloud, 400, R"({"code":141,"error":"x"})", std::nullopt,
                  std::nullopt, true},
        ReplyCase{"HttpErrorOnQuery", kQuery, 404, R"({"results":[]})", std::nullopt, std::nullopt,
                  true},
        ReplyCase{"BodyThatIsNotJson", kCreate, 200, "<html>", std::nullopt, std::nullopt, true},
        // Copying or writing a value recurses once per level; no backend reply nests like this.
        ReplyCase{"BodyNestedTooDeep", kCloud, 200,
                  R"({"result":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
                  std::nullopt, std::nullopt, true},
        ReplyCase{"BodyNestedWithinTheBound", kCloud, 200,
                  R"({"result":)" + std::string(20, '[') + std::string(20, ']') + "}",
                  Json::parse(std::string(20, '[') + std::string(20, ']')), "Array", false}),
    [](const auto& param) { return std::string(param.param.name); });

// A connection that is refused ends like a failing status: the callback runs once, without
// response or type and with the error flag set. The fixture is not used, as no server is to
// answer.
TEST(ParseClientTransport, UnreachableBackendGivesTheFailureTriple) {
    platform::test::RefusingLoopbackPort refusing;
    ASSERT_TRUE(refusing.bound());
    platform::HttpClient http;
    auto parse = ZPParseUtils::create(refusing.url("/1/"), kAppId, kRestKey, http);
    ASSERT_NE(parse, nullptr);
    CallbackLog callbacks;
    parse->createParseObject("GameScore", Json::object(), callbacks.make("create"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Ends on the deadline as well, so a callback that does not come fails the size check below
    // instead of hanging the test.
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.waitForActivity(20);
        http.poll();
    }
    ASSERT_EQ(callbacks.runs.size(), 1u);
    EXPECT_EQ(callbacks.runs[0].second.response, std::nullopt);
    EXPECT_EQ(callbacks.runs[0].second.responseType, std::nullopt);
    EXPECT_TRUE(callbacks.runs[0].second.error);
}

// The client remembers the outcome of its last query even if no callback was given. Both cases
// without a list follow one that left a list, so they show that the old value is cleared and not
// merely never set.
TEST_F(ParseClient, LastQueryResultFollowsEveryQueryWithOrWithoutCallback) {
    const std::string path = "/1/classes/GameScore";
    server.script(path, replying(200, R"({"results":[{"score":3}]})"));
    parse->getParseObjects("GameScore");
    runUntilIdle();
    EXPECT_EQ(parse->lastGetParseObjectResult(), Json::parse(R"([{"score":3}])"));

    // The body holds a usable list, but the status 503 makes the query a failure, so nothing is
    // kept from it.
    server.script(path, replying(503, R"({"results":[{"score":4}]})"));
    parse->getParseObjects("GameScore");
    runUntilIdle();
    EXPECT_EQ(parse->lastGetParseObjectResult(), std::nullopt);

    // An empty list is a result of its own and is kept as an empty array, not as an absent value.
    server.script(path, replying(200, R"({"results":[]})"));
    parse->getParseObjects("GameScore");
    runUntilIdle();
    EXPECT_EQ(parse->lastGetParseObjectResult(), Json::array());

    // The reply is valid JSON but has no "results", which counts as no list.
    server.script(path, replying(200, R"({"count":0})"));
    parse->getParseObjects("GameScore");
    runUntilIdle();
    EXPECT_EQ(parse->lastGetParseObjectResult(), std::nullopt);
}

// Destroying the client takes its open request out of the HTTP client at once, so no callback can
// run for a client that is gone. Owners can thus drop the client without waiting for its replies.
TEST_F(ParseClient, DestroyedClientDropsItsRepliesUnheard) {
    server.script("/1/functions/hello", replying(200, R"({"result":1})", 50ms));
    parse->runParseCloudFunction("hello", std::nullopt, callbacks.make("late"));
    parse.reset();
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_TRUE(callbacks.runs.empty());
}

// --- Searching a list of objects -----------------------------------------------------------

struct SearchCase {
    const char* name;
    // The name, the value and the list may each be absent, and an absent one gives no match
    // instead of an error.
    Text property;
    OptionalJson value;
    OptionalJson list;
    OptionalJson expected;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseObjectSearch : public ::testing::TestWithParam<SearchCase> {};

// The function is static, so neither a client nor a server is needed. A match comes back as the
// whole object and not just the member compared.
TEST_P(ParseObjectSearch, FindsTheFirstMatch) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(ZPParseUtils::getParseObjectWithProperty(c.property, c.value, c.list), c.expected);
}

// The list is mixed on purpose: an entry that is not an object has to be passed over, one score is
// a number and another is text, and two objects share the installation id "x2", so that the first
// match can be told from a later one.
const Json kObjects = Json::parse(R"([
    {"id":"a","installationId":"x1","score":5},
    "not an object",
    {"id":"b","installationId":"x2","score":"7"},
    {"id":"c","installationId":"x2","score":9}
])");

// Numbers and text match by numeric value: "5" finds 5 and 7 finds "7". Text that is only partly a
// number, such as "5a", finds nothing, and 5.5 is not cut to 5. The first match for "x2" is entry
// 2, because the text entry still takes up a place in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseObjectSearch,
    ::testing::Values(
        SearchCase{"FirstOfTwoMatches", "installationId", Json("x2"), kObjects, kObjects[2]},
        SearchCase{"TextFindsNumber", "score", Json("5"), kObjects, kObjects[0]},
        SearchCase{"NumberFindsText", "score", Json(7), kObjects, kObjects[2]},
        SearchCase{"FractionDoesNotMatchWholeNumber", "score", Json(5.5), kObjects, std::nullopt},
        SearchCase{"TextThatIsNotANumber", "score", Json("5a"), kObjects, std::nullopt},
        SearchCase{"NoMatch", "installationId", Json("x3"), kObjects, std::nullopt},
        SearchCase{"MissingMember", "deviceToken", Json("x1"), kObjects, std::nullopt},
        SearchCase{"NoName", std::nullopt, Json("x1"), kObjects, std::nullopt},
        SearchCase{"NoValue", "installationId", std::nullopt, kObjects, std::nullopt},
        SearchCase{"NoList", "installationId", Json("x1"), std::nullopt, std::nullopt},
        SearchCase{"EmptyList", "installationId", Json("x1"), Json::array(), std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Configuration -------------------------------------------------------------------------

struct ConfigCase {
    const char* name;
    // Absent stands for a key that was not configured, which is what the refused cases test.
    Text appId;
    Text restKey;
    bool created;
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseConfiguration : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ParseConfiguration, NeedsAnAppIdAndARestKey) {
    const ConfigCase& c = GetParam();
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it is removed straight after the one call under test,
    // before any check can leave the function early.
    platform::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    platform::HttpClient http;
    auto parse = ZPParseUtils::create("http://127.0.0.1:9/1/", c.appId, c.restKey, http);
    platform::setLogSink({});

    EXPECT_EQ(parse != nullptr, c.created);
    if (c.created) {
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(parse->parseAppId, c.appId);
        EXPECT_EQ(parse->parseRestKey, c.restKey);
    } else {
        // The line is the same whichever of the two is missing, so the log does not tell which one
        // it was.
        EXPECT_THAT(lines, ::testing::ElementsAre("ZPParseUtils -> parse 'App Id' is required and "
                                                  "'Rest Key' or 'Master Key' are needed"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseConfiguration,
                         ::testing::Values(ConfigCase{"AppIdAndRestKey", kAppId, kRestKey, true},
                                           ConfigCase{"NoRestKey", kAppId, std::nullopt, false},
                                           ConfigCase{"NoAppId", std::nullopt, kRestKey, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Gives a runtime with a clock moved by hand, no sound output and its data inside the scratch
// folder. The folder has to outlive the runtime, so callers declare it first.
platform::RuntimeOptions instanceRuntimeOptions(const ScratchFolder& scratch) {
    platform::RuntimeOptions options;
    options.manualClock = true;
    options.silentSound = true;
    options.dataDir = scratch.path() / "data";
    return options;
}

// The calls build on one another and their order is the point. Two refused calls return null
// without using up the chance to configure, the first complete call creates the client, and from
// then on getInstance returns that same client whatever it is given.
TEST(ParseSharedInstance, RefusedCallsLeaveItUnconfigured) {
    const ScratchFolder scratch;
    platform::Runtime runtime(instanceRuntimeOptions(scratch));
    GameSession session(runtime);
    ZPParseUtils::setRestApiRoot("http://127.0.0.1:9/1/");

    EXPECT_EQ(ZPParseUtils::getInstance(), nullptr) << "no arguments are refused";
    EXPECT_EQ(ZPParseUtils::getInstance(kAppId), nullptr) << "no key is refused";
    ZPParseUtils* first = ZPParseUtils::getInstance(kAppId, kRestKey);
    EXPECT_NE(first, nullptr) << "a later valid call configures the client";
    EXPECT_EQ(ZPParseUtils::getInstance(), first) << "a call without arguments gives the client";
    ZPParseUtils* again = ZPParseUtils::getInstance("other", "other");
    // An assertion rather than an expectation, because the checks below it only make sense if no
    // second client was made.
    ASSERT_EQ(again, first) << "later arguments are ignored";
    EXPECT_EQ(first->parseAppId, kAppId);
    EXPECT_EQ(first->parseRestKey, kRestKey);
}

// Calls a cloud function through the session's client and drives the runtime's HTTP client
// until the reply is handed out.
void helloThroughTheSession(platform::Runtime& runtime, const LoopbackHttpServer& server) {
    // The root address is set before getInstance, which is where the client gets created.
    ZPParseUtils::setRestApiRoot(server.url("/1/"));
    ZPParseUtils* parse = ZPParseUtils::getInstance(kAppId, kRestKey);
    ASSERT_NE(parse, nullptr);
    CallbackLog callbacks;
    parse->runParseCloudFunction("hello", std::nullopt, callbacks.make("hello"));
    // Shows that the request went out through the HTTP client of the runtime passed in. Had the
    // shared client kept one from an earlier runtime, the count here would be zero.
    ASSERT_EQ(runtime.http().inFlight(), 1u) << "the request is not on this runtime";
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polls this runtime's own client, since a reply is handed out only by the client that sent
    // the request.
    while (callbacks.runs.empty() && std::chrono::steady_clock::now() < deadline) {
        runtime.http().waitForActivity(20);
        runtime.http().poll();
    }
    ASSERT_EQ(callbacks.runs.size(), 1u);
    EXPECT_FALSE(callbacks.runs[0].second.error);
}

// A game started again on a new runtime, as the next test in the process does, reaches the
// backend through that runtime's HTTP client, not the one the first game's runtime took along.
TEST(ParseSharedInstance, EachSessionTalksThroughItsOwnRuntime) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    server.script("/1/functions/hello", replying(200, R"({"result":"hi"})"));
    const ScratchFolder scratch;
    {
        auto first = std::make_unique<platform::Runtime>(instanceRuntimeOptions(scratch));
        // Declared after the runtime it uses, so at the end of the block the session goes first
        // and the runtime after it.
        GameSession session(*first);
        helloThroughTheSession(*first, server);
    }
    {
        // On the stack, so its HTTP client lies elsewhere than the first one did.
        platform::Runtime second(instanceRuntimeOptions(scratch));
        GameSession session(second);
        // Runs the same steps on the second runtime; a client left over from the first session
        // would fail the in-flight check in there.
        helloThroughTheSession(second, server);
    }
    // One request from each session, both answered by the single scripted reply.
    EXPECT_EQ(server.received().size(), 2u);
}

}  // namespace
