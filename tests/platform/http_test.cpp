/*
 * Runs HttpClient against scripted loopback servers and checks both what the caller gets back and
 * what arrived on the wire. A request is handed over with request(), and its callback runs later
 * from poll(), which runUntilIdle repeats until nothing is in flight. The fetch helper folds that
 * into one blocking call; the tests about cancelling, chaining and callback timing work with the
 * client directly. Replies are scripted before the request is made, and server.received() then
 * shows the requests as the server saw them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefusingLoopbackPort.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpServer;
using test::ReceivedRequest;
using test::ScriptedReply;
using Clock = std::chrono::steady_clock;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Drives the client as the game loop would, until every callback ran or the time is up.
bool runUntilIdle(HttpClient& client, std::chrono::milliseconds limit = 3000ms) {
    // The deadline uses a steady clock, so a change of the system time cannot shorten or stretch
    // it. A request that never ends makes this return false instead of hanging the test run.
    const auto deadline = Clock::now() + limit;
    while (client.inFlight() > 0) {
        if (Clock::now() > deadline) return false;
        // Waiting before each poll keeps the loop from spinning while the network is quiet.
        client.waitForActivity(20);
        client.poll();
    }
    return true;
}

// Sends one request and drives the client until it is idle, so anything else in flight on the same
// client is finished as well. An empty result means that the callback never ran.
std::optional<HttpResponse> fetch(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> result;
    client.request(std::move(request), [&result](const HttpResponse& response) {
        EXPECT_FALSE(result.has_value()) << "callback ran twice";
        // Copied, because the response is only lent to the callback by reference and the caller
        // reads it later.
        result = response;
    });
    EXPECT_TRUE(runUntilIdle(client));
    return result;
}

// Percent escapes are case-insensitive and curl's url parser writes them in lower case.
std::string withUpperCaseEscapes(std::string target) {
    // Jumps from one percent sign to the next and changes at most the two characters after it, so
    // "Z%c3%bcrich" becomes "Z%C3%BCrich" with its letters untouched. The min keeps an escape cut
    // short at the end of the string from being read past it.
    for (std::size_t i = target.find('%'); i != std::string::npos; i = target.find('%', i + 1)) {
        for (std::size_t digit = i + 1; digit < std::min(i + 3, target.size()); ++digit) {
            target[digit] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(target[digit])));
        }
    }
    return target;
}

// Leaves the method at its default, which the query tests expect to arrive as GET; callers
// override it for POST and PUT.
HttpRequest get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

ScriptedReply replying(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// Gives each test its own server and client, so the received list starts empty. An ASSERT in SetUp
// keeps the test body from running when the server could not start listening.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listening()); }

    // Members are destroyed in reverse order, so the client goes first, while the server it talks
    // to still exists.
    LoopbackHttpServer server;
    HttpClient client;
};

// One query to encode. The target is what goes into the URL, and may already hold a query;
// expectedTarget is the whole request target the server should see, with escapes in upper case.
struct QueryCase {
    const char* name;
    const char* target;
    Pairs query;
    const char* expectedTarget;
};

// Uses WithParamInterface because HttpClientTest already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class HttpQueryEncoding : public HttpClientTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(HttpQueryEncoding, GetSendsEncodedQueryAndReturnsBody) {
    // Scripted by path alone, yet it also answers the targets that carry a query.
    server.script("/scores", replying(200, "top ten"));
    HttpRequest request = get(server.url(GetParam().target));
    request.query = GetParam().query;

    const auto response = fetch(client, request);

    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "top ten");
    EXPECT_TRUE(response->error.empty());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(withUpperCaseEscapes(received[0].target), GetParam().expectedTarget);
    EXPECT_TRUE(received[0].body.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Http, HttpQueryEncoding,
    ::testing::Values(
        QueryCase{"NoQuery", "/scores", {}, "/scores"},
        QueryCase{
            "Spaces", "/scores", {{"player name", "zp cat"}}, "/scores?player%20name=zp%20cat"},
        QueryCase{"Separators",
                  "/scores",
                  {{"a&b", "c=d"}, {"e", "f&g=h"}},
                  "/scores?a%26b=c%3Dd&e=f%26g%3Dh"},
        QueryCase{
            "ReservedCharacters", "/scores", {{"s", "1+1/2?#%"}}, "/scores?s=1%2B1%2F2%3F%23%25"},
        QueryCase{"NonAscii",
                  "/scores",
                  {{"city", "Z\xC3\xBCrich"}, {"cat", "\xF0\x9F\x90\xB1"}},
                  "/scores?city=Z%C3%BCrich&cat=%F0%9F%90%B1"},
        QueryCase{"EmptyValue", "/scores", {{"all", ""}}, "/scores?all="},
        QueryCase{"AppendedToExistingQuery", "/scores?v=2", {{"k", "x y"}}, "/scores?v=2&k=x%20y"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class HttpBodyMethod
    : public HttpClientTest,
      public ::testing::WithParamInterface<std::pair<HttpRequest::Method, const char*>> {};

TEST_P(HttpBodyMethod, SendsHeadersAndBodyVerbatim) {
    server.script("/save", replying(201, "stored"));
    // The explicit length keeps the zero byte: 11 characters of JSON, the zero, and 4 of "tail"
    // make 16. Built from the bare literal, the string would end after the JSON and the test would
    // no longer show that bodies are sent as raw bytes.
    const std::string body("{\"level\":3}\0tail", 16);
    HttpRequest request = get(server.url("/save"));
    request.method = GetParam().first;
    request.headers = {
        {"Content-Type", "application/json"}, {"X-Session", "abc 123"}, {"X-Empty", ""}};
    request.body = body;

    const auto response = fetch(client, request);

    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->status, 201);
    EXPECT_EQ(response->body, "stored");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const ReceivedRequest& got = received[0];
    EXPECT_EQ(got.method, GetParam().second);
    EXPECT_EQ(got.target, "/save");
    EXPECT_EQ(got.body, body);
    // Comes to 16, so the bytes after the embedded zero are counted too.
    EXPECT_EQ(got.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(got.header("Content-Type"), "application/json");
    EXPECT_EQ(got.header("X-Session"), "abc 123");
    EXPECT_EQ(got.header("X-Empty"), "");
}

INSTANTIATE_TEST_SUITE_P(Http, HttpBodyMethod,
                         ::testing::Values(std::pair{HttpRequest::Method::Post, "POST"},
                                           std::pair{HttpRequest::Method::Put, "PUT"}),
                         [](const auto& testCase) { return std::string(testCase.param.second); });

// An answer with an error status counts as a failure even though the transfer itself worked. The
// status and body survive so that the caller can see the server's reason, unlike a failed
// connection, which reports status 0.
class HttpErrorStatus : public HttpClientTest, public ::testing::WithParamInterface<int> {};

TEST_P(HttpErrorStatus, FailsButKeepsStatusAndBody) {
    server.script("/broken", replying(GetParam(), "server says why"));

    const auto response = fetch(client, get(server.url("/broken")));

    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->status, GetParam());
    EXPECT_EQ(response->body, "server says why");
    EXPECT_FALSE(response->error.empty());
}

INSTANTIATE_TEST_SUITE_P(Http, HttpErrorStatus, ::testing::Values(400, 404, 500, 503));

// 65536 bytes, small enough to send a body of exactly the limit and one a single byte over it.
constexpr std::size_t kBodyLimit = std::size_t{64} * 1024;

struct BodySizeCase {
    const char* name;
    std::size_t bytes;
    // Decides when the client can know the size: a content length announces it up front, while a
    // body that runs until the connection closes reveals it only as the bytes come in.
    ScriptedReply::Framing framing;
    bool ok;
};

// Has its own members because the client needs a body limit set at construction. It therefore does
// not inherit the listening check either, and the test makes it itself.
class HttpBodyLimit : public ::testing::TestWithParam<BodySizeCase> {
protected:
    LoopbackHttpServer server;
    HttpClient client{HttpClient::Options{.maxBodyBytes = kBodyLimit}};
};

// The limit is inclusive: 65536 bytes pass and 65537 fail, whether or not the length was
// announced. A body that is too long comes back empty, not cut short, so a caller cannot mistake
// part of it for the whole.
TEST_P(HttpBodyLimit, BodyOverTheLimitFailsWithoutKeepingIt) {
    ASSERT_TRUE(server.listening());
    ScriptedReply reply = replying(200, std::string(GetParam().bytes, 'x'));
    reply.framing = GetParam().framing;
    server.script("/big", reply);

    const auto response = fetch(client, get(server.url("/big")));

    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->ok, GetParam().ok) << response->error;
    if (GetParam().ok) {
        EXPECT_EQ(response->body.size(), GetParam().bytes);
    } else {
        EXPECT_TRUE(response->body.empty());
        EXPECT_FALSE(response->error.empty());
    }
}

using Framing = ScriptedReply::Framing;
// The 4 MiB case is 64 times the limit and comes without a length, so the excess shows only during
// the transfer.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpBodyLimit,
    ::testing::Values(
        BodySizeCase{"AtLimitAnnounced", kBodyLimit, Framing::ContentLength, true},
        BodySizeCase{"AtLimitUnannounced", kBodyLimit, Framing::UntilClose, true},
        BodySizeCase{"OneOverAnnounced", kBodyLimit + 1, Framing::ContentLength, false},
        BodySizeCase{"OneOverUnannounced", kBodyLimit + 1, Framing::UntilClose, false},
        BodySizeCase{"HugeUnannounced", std::size_t{4} * 1024 * 1024, Framing::UntilClose, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class HttpUnstartable : public ::testing::TestWithParam<const char*> {};

// A URL that cannot be used is still accepted and counted as in flight, and the failure arrives
// through the callback on a later poll. Callers thus have one path for errors, and their callback
// does not run before request() has returned.
TEST_P(HttpUnstartable, FailsFromPollNotFromRequest) {
    HttpClient client;
    std::optional<HttpResponse> result;
    // Does not go through fetch, since the state between request() and the first poll is what
    // matters here.
    client.request(get(GetParam()), [&result](const HttpResponse& response) { result = response; });
    EXPECT_FALSE(result.has_value()) << "callback ran inside request()";
    EXPECT_EQ(client.inFlight(), 1u);

    ASSERT_TRUE(runUntilIdle(client));

    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
}

// The last two are well-formed URLs; they must fail because of their scheme.
INSTANTIATE_TEST_SUITE_P(Http, HttpUnstartable,
                         ::testing::Values("", "not a url", "http://", "file:///etc/hostname",
                                           "ftp://127.0.0.1/"));

TEST(HttpConnection, RefusedConnectionFails) {
    const test::RefusingLoopbackPort port;
    ASSERT_TRUE(port.bound());
    HttpClient client;

    const auto response = fetch(client, get(port.url("/")));

    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->ok);
    // No answer arrived, so there is no status to report and the error text is all the caller has.
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error.empty());
}

TEST(HttpConnection, SilentServerTimesOut) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    ScriptedReply silent;
    silent.neverAnswer = true;
    server.script("/silent", silent);
    // Well below the 3000 ms that runUntilIdle allows, so the client's own timeout must end the
    // request first.
    HttpClient client(HttpClient::Options{.totalTimeoutMs = 300});

    const auto started = Clock::now();
    const auto response = fetch(client, get(server.url("/silent")));
    const auto elapsed = Clock::now() - started;

    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error.empty());
    EXPECT_EQ(server.received().size(), 1u);  // it got through and then stalled
    // The lower bound leaves 50 ms for timer inaccuracy and shows that the client really waited;
    // the upper bound shows that it did not wait much longer than asked.
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 2000ms);
}

// A server may close an idle kept-alive connection just as the client reuses it. A request
// that changes data must reach the server once: the caller, not the library, decides on a retry.
TEST(HttpConnection, PostOrPutOnAConnectionDroppedWhenReusedIsSentOnce) {
    for (const HttpRequest::Method method : {HttpRequest::Method::Post, HttpRequest::Method::Put}) {
        // Server and client are new for each method, so no connection from the POST round is
        // around for the PUT round.
        LoopbackHttpServer server;
        ASSERT_TRUE(server.listening());
        ScriptedReply first = replying(200, "first");
        first.keepAliveThenDrop = true;
        server.script("/first", first);
        server.script("/change", replying(201, "changed"));
        HttpClient client;
        // This fetch leaves behind the kept-alive connection that the next request may pick up.
        // The value_or lets the assertion read ok even when no response came.
        ASSERT_TRUE(fetch(client, get(server.url("/first"))).value_or(HttpResponse{}).ok);

        HttpRequest change = get(server.url("/change"));
        change.method = method;
        change.body = "{\"n\":1}";
        const auto response = fetch(client, change);

        const auto received = server.received();
        // Filtered by target because the list also holds the opening request to /first.
        const auto changes = std::count_if(received.begin(), received.end(),
                                           [](const auto& r) { return r.target == "/change"; });
        EXPECT_EQ(changes, 1) << (method == HttpRequest::Method::Post ? "POST" : "PUT");
        ASSERT_TRUE(response.has_value());
        EXPECT_TRUE(response->ok) << response->error;
    }
}

// A header value with a line break would smuggle a header line of its own into the request.
TEST_F(HttpClientTest, HeaderValueWithALineBreakIsRefusedUnsent) {
    server.script("/", replying(200, "ok"));
    // Covers the three forms of a break: CR with LF, LF alone, and a CR at the very end with
    // nothing after it.
    for (const char* value : {"key\r\nX-Injected: 1", "key\nX-Injected: 1", "key\r"}) {
        HttpRequest request = get(server.url("/"));
        request.headers = {{"X-Parse-REST-API-Key", value}};
        const auto response = fetch(client, request);
        ASSERT_TRUE(response.has_value());
        EXPECT_FALSE(response->ok);
        // Looks at the wording so that an unrelated failure, such as a lost connection, does not
        // pass for the refusal.
        EXPECT_NE(response->error.find("line break"), std::string::npos) << response->error;
    }
    // Checked after the loop, so it covers all three values: the refusal comes before anything is
    // sent.
    EXPECT_TRUE(server.received().empty());
}

TEST_F(HttpClientTest, CallbackCanStartAnotherRequest) {
    server.script("/first", replying(200, "token-7"));
    server.script("/second", replying(200, "done"));
    std::optional<HttpResponse> second;
    // This callback runs inside poll() and calls back into the same client. The new request has to
    // count as in flight by the time that poll returns, or runUntilIdle would stop before it was
    // answered.
    client.request(get(server.url("/first")), [&](const HttpResponse& first) {
        HttpRequest next = get(server.url("/second"));
        next.query = {{"token", first.body}};
        client.request(next, [&second](const HttpResponse& response) { second = response; });
    });

    ASSERT_TRUE(runUntilIdle(client));

    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->ok) << second->error;
    EXPECT_EQ(second->body, "done");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].target, "/first");
    EXPECT_EQ(received[1].target, "/second?token=token-7");
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    ScriptedReply silent;
    silent.neverAnswer = true;
    server.script("/silent", silent);
    server.script("/quick", replying(200, "quick"));
    bool silentCalled = false;
    std::optional<HttpResponse> quick;
    const auto silentId = client.request(get(server.url("/silent")),
                                         [&](const HttpResponse&) { silentCalled = true; });
    client.request(get(server.url("/quick")), [&](const HttpResponse& r) { quick = r; });
    // Gives the transfers a chance to start, so that the cancel is not merely taking back a
    // request nobody has looked at.
    client.poll();

    EXPECT_TRUE(client.cancel(silentId));
    // The id is used up by the first cancel, so a repeat reports that there was nothing to cancel.
    EXPECT_FALSE(client.cancel(silentId));
    EXPECT_EQ(client.inFlight(), 1u);
    // The server serves one connection at a time: the quick reply only comes once the
    // cancelled transfer has really let go of its connection.
    ASSERT_TRUE(runUntilIdle(client));

    EXPECT_FALSE(silentCalled);
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(quick->ok) << quick->error;
}

TEST_F(HttpClientTest, CancelAllInsideCallbackDropsTheRest) {
    ScriptedReply silent;
    silent.neverAnswer = true;
    server.script("/silent", silent);
    int calls = 0;
    // Two requests that fail at start finish in the same poll; the first one's callback
    // must stop the second from running.
    client.request(get("not a url"), [&](const HttpResponse&) {
        ++calls;
        client.cancelAll();
    });
    client.request(get("not a url"), [&](const HttpResponse&) { ++calls; });
    // A request that is still waiting for its answer, so cancelAll has to drop unfinished
    // transfers as well as finished ones whose callback is due.
    client.request(get(server.url("/silent")), [&](const HttpResponse&) { ++calls; });

    client.poll();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.inFlight(), 0u);
    // Shows that nothing dropped was merely postponed to a later poll.
    client.poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, DestroyingWithRequestsInFlightDropsThem) {
    ScriptedReply silent;
    silent.neverAnswer = true;
    server.script("/silent", silent);
    bool called = false;
    {
        // The inner scope destroys the client while its request is still unanswered and the server
        // is still up. The flag lives outside it, so a callback made during destruction would be
        // seen.
        HttpClient shortLived;
        shortLived.request(get(server.url("/silent")), [&](const HttpResponse&) { called = true; });
        shortLived.poll();
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
