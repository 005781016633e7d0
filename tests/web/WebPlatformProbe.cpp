// The platform's web halves (HTTP through fetch, the store in IndexedDB, the art drawn from the
// host's pictures of it) behind a few exported
// functions, so that tests in JavaScript can drive them from node's event loop: a page cannot
// block, so the replies and the IndexedDB writes arrive only between the calls.
#include <cairo.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/graphics/SvgArt.h"
#include "platform/net/HttpClient.h"
#include "platform/store/DefaultDataDir.h"
#include "platform/store/StoreDirectory.h"

namespace {

std::unique_ptr<platform::HttpClient> client;
nlohmann::json replies = nlohmann::json::object();
std::string lastText;

platform::HttpClient& httpClient() {
    if (!client) client = std::make_unique<platform::HttpClient>();
    return *client;
}

const char* keep(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

platform::StoreDirectory& stores() {
    static platform::StoreDirectory directory(*platform::defaultDataDir());
    return directory;
}

}  // namespace

extern "C" {

// A new client with this reply size limit; earlier requests are dropped.
EMSCRIPTEN_KEEPALIVE void probeHttpReset(int maxBodyBytes) {
    platform::HttpClientOptions options;
    options.maxBodyBytes = static_cast<std::size_t>(maxBodyBytes);
    client = std::make_unique<platform::HttpClient>(options);
    replies = nlohmann::json::object();
}

// Starts the request a JSON object describes (method, url, headers, query, body) and returns
// its id; its reply is kept for probeHttpReplies().
EMSCRIPTEN_KEEPALIVE double probeHttpRequest(const char* described) {
    const nlohmann::json json = nlohmann::json::parse(described);
    platform::HttpRequest request;
    const std::string method = json.value("method", "GET");
    request.method = method == "POST"  ? platform::HttpRequest::Method::Post
                     : method == "PUT" ? platform::HttpRequest::Method::Put
                                       : platform::HttpRequest::Method::Get;
    request.url = json.at("url").get<std::string>();
    const nlohmann::json headers = json.value("headers", nlohmann::json::object());
    for (const auto& [name, value] : headers.items())
        request.headers.emplace_back(name, value.get<std::string>());
    const nlohmann::json query = json.value("query", nlohmann::json::array());
    for (const auto& pair : query)
        request.query.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    request.body = json.value("body", "");
    // The callback learns its id once request() has returned it; it never runs before.
    auto ownId = std::make_shared<platform::HttpClient::RequestId>(0);
    *ownId = httpClient().request(std::move(request), [ownId](const platform::HttpResponse& r) {
        replies[std::to_string(*ownId)] = {
            {"ok", r.ok}, {"status", r.status}, {"body", r.body}, {"error", r.error}};
    });
    return static_cast<double>(*ownId);
}

EMSCRIPTEN_KEEPALIVE void probeHttpPoll() {
    httpClient().poll();
}

EMSCRIPTEN_KEEPALIVE int probeHttpCancel(double id) {
    return httpClient().cancel(static_cast<platform::HttpClient::RequestId>(id)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int probeHttpInFlight() {
    return static_cast<int>(httpClient().inFlight());
}

// The replies so far, by request id, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* probeHttpReplies() {
    return keep(replies.dump());
}

// Sets one value in a store and flushes it; false when the store would not save.
EMSCRIPTEN_KEEPALIVE int probeStoreSet(const char* name, const char* key, const char* value) {
    const std::shared_ptr<platform::Store> store = stores().open(name);
    if (!store) return 0;
    store->data()[key] = value;
    return store->flush() ? 1 : 0;
}

// A value of a store as this page loaded it, or "" when it has none.
EMSCRIPTEN_KEEPALIVE const char* probeStoreGet(const char* name, const char* key) {
    const std::shared_ptr<platform::Store> store = stores().open(name);
    if (!store || !store->data().contains(key)) return keep("");
    return keep(store->data()[key].get<std::string>());
}

// Whether the saves since the last call all went through (failures are logged).
EMSCRIPTEN_KEEPALIVE int probeStorePoll() {
    return stores().poll() ? 1 : 0;
}

// Draws an SVG document through the web half at (32, 32) of a 64 x 64 picture, at a scale, and
// answers the art's bounds and the box of the picture's pixels more than half covered, or the
// error.
EMSCRIPTEN_KEEPALIVE const char* probeArtBox(const char* svg, double originX, double originY,
                                             double scale) {
    std::string error;
    const auto art = platform::SvgArt::fromData(svg, &error, {originX, originY});
    if (!art) return keep(nlohmann::json{{"error", error}}.dump());
    constexpr int kSide = 64;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, kSide / 2, kSide / 2);
    cairo_scale(cr, scale, scale);
    art->draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int left = kSide, top = kSide, right = 0, bottom = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, pixels + y * stride + x * 4, sizeof pixel);
            if ((pixel >> 24) <= 128) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    cairo_surface_destroy(surface);
    const platform::Rect bounds = art->bounds();
    return keep(nlohmann::json{{"bounds", {bounds.x, bounds.y, bounds.width, bounds.height}},
                               {"box", {left, top, right, bottom}}}
                    .dump());
}

}  // extern "C"

int main() {
    // Stays alive after main() for the tests' calls.
    emscripten_exit_with_live_runtime();
}
