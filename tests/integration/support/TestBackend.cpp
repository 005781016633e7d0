/*
 * Runs a test's requests straight against the local backend that its settings file describes. The
 * two factories yield an object only when the file holds a "production" object, so the methods
 * that look up members there can rely on it. Both installation helpers go through request(), which
 * builds the Parse headers, blocks until the answer comes or 20 seconds pass, and hands back
 * status and parsed body.
 */
#include "support/TestBackend.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/net/HttpClient.h"

namespace {

using json = nlohmann::json;

}  // namespace

std::optional<TestBackend> TestBackend::fromEnvironment() {
    const char* file = std::getenv("ZPCAT_TEST_SETTINGS");
    if (!file || !*file) return std::nullopt;
    return fromSettingsFile(file);
}

// Parsing is told not to throw, so an unopenable or malformed file gives a discarded value, which
// fails is_object() just as a JSON array does.
std::optional<TestBackend> TestBackend::fromSettingsFile(std::string file) {
    std::ifstream in(file);
    json settings = json::parse(in, nullptr, false);
    if (!settings.is_object() || !settings.contains("production") ||
        !settings["production"].is_object()) {
        return std::nullopt;
    }
    return TestBackend(std::move(file), std::move(settings));
}

std::string TestBackend::masterKey() const {
    // Read anew on each call; a missing file or member gives an empty key instead of an exception.
    std::ifstream in(std::string(ZP_SOURCE_DIR) + "/config/backend.dev.json");
    const json keys = json::parse(in, nullptr, false);
    return keys.is_object() ? keys.value("masterKey", "") : "";
}

std::string TestBackend::backend(const char* member) const {
    return settings_["production"].value(member, "");
}

BackendReply TestBackend::request(platform::HttpRequest::Method method, const std::string& path,
                                  const std::optional<json>& body,
                                  std::vector<std::pair<std::string, std::string>> query) const {
    platform::HttpRequest request;
    request.method = method;
    request.url = root() + path;
    request.headers = {{"X-Parse-Application-Id", appId()},
                       {"X-Parse-Master-Key", masterKey()},
                       {"Content-Type", "application/json"}};
    request.query = std::move(query);
    if (body) request.body = body->dump();

    platform::HttpClient http;
    BackendReply reply;
    http.request(std::move(request), [&reply](const platform::HttpResponse& response) {
        reply.status = response.status;
        // An answer that is not JSON leaves a discarded value, so callers test the body's type
        // before reading it.
        reply.body = json::parse(response.body, nullptr, false);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Leaving at the deadline with no answer keeps the default status 0.
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.waitForActivity(50);
        http.poll();
    }
    return reply;
}

std::vector<json> TestBackend::installations(const std::string& installationId) const {
    const BackendReply reply =
        request(platform::HttpRequest::Method::Get, "classes/_Installation", std::nullopt,
                {{"where", json{{"installationId", installationId}}.dump()}});
    if (reply.status != 200 || !reply.body.is_object() || !reply.body["results"].is_array()) {
        return {};
    }
    return reply.body["results"].get<std::vector<json>>();
}

// Counts as deleted only on status 200; a timeout returns false.
bool TestBackend::deleteInstallation(const std::string& objectId) const {
    platform::HttpRequest::Method remove = platform::HttpRequest::Method::Post;
    // The client has no DELETE; Parse takes a POST that names its method.
    const BackendReply reply =
        request(remove, "classes/_Installation/" + objectId, json{{"_method", "DELETE"}});
    return reply.status == 200;
}
