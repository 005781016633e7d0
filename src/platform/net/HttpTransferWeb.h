#pragma once

#include <emscripten/fetch.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClientOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace platform {

// One request as a browser fetch, with the strings the fetch reads. The browser calls back on
// the game thread between frames; the transfer only records the outcome, which the client
// hands out from its poll(). It must stay at one address while the fetch runs.
class HttpTransfer {
public:
    HttpTransfer(HttpRequest request, const HttpClientOptions& options);
    // A fetch still running goes on without an outcome, and is closed when it ends.
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // False when the request could not be set up; setupError() says why.
    bool ready() const { return setupError_.empty(); }
    const std::string& setupError() const { return setupError_; }
    // Starts the fetch; false (and setupError() says why) when the browser refused it.
    bool start();
    // The outcome once the browser is done; empty until then.
    std::optional<HttpResponse> takeResult();

private:
    static void onDone(emscripten_fetch_t* fetch);

    void setUrl(const HttpRequest& request);
    void setHeaders(const HttpRequest& request);
    void finish(const emscripten_fetch_t& fetch);
    void fail(std::string error);

    std::string method_;
    std::string url_;
    std::vector<std::string> headerTexts_;
    std::string requestBody_;
    std::size_t maxBodyBytes_;
    unsigned long timeoutMs_;
    emscripten_fetch_t* fetch_ = nullptr;
    std::optional<HttpResponse> result_;
    std::string setupError_;
};

}  // namespace platform
