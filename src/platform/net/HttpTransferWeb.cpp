#include "platform/net/HttpTransferWeb.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace platform {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Percent-encodes all but the unreserved characters of RFC 3986, as the desktop half does.
std::string escapeQueryPart(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, const HttpClientOptions& options)
    : maxBodyBytes_(options.maxBodyBytes),
      timeoutMs_(static_cast<unsigned long>(std::max(0L, options.totalTimeoutMs))) {
    setUrl(request);
    setHeaders(request);
    switch (request.method) {
        case HttpRequest::Method::Get:
            method_ = "GET";
            break;
        case HttpRequest::Method::Post:
            method_ = "POST";
            break;
        case HttpRequest::Method::Put:
            method_ = "PUT";
            break;
    }
    if (request.method != HttpRequest::Method::Get) requestBody_ = std::move(request.body);
}

HttpTransfer::~HttpTransfer() {
    if (fetch_ == nullptr) return;
    if (result_) {
        emscripten_fetch_close(fetch_);
        return;
    }
    // Emscripten 3.1.6 frees a running fetch on close without stopping its request, which then
    // writes its reply into the freed memory. So a running fetch is left to end on its own, with
    // no transfer to tell, and closed then.
    fetch_->userData = nullptr;
}

void HttpTransfer::setUrl(const HttpRequest& request) {
    // Plain web protocols only: a url from a server reply must not reach other schemes.
    if (!startsWithNoCase(request.url, "http://") && !startsWithNoCase(request.url, "https://")) {
        return fail("bad url: only http and https are allowed");
    }
    url_ = request.url;
    const std::size_t fragment = url_.find('#');
    std::string tail;
    if (fragment != std::string::npos) {
        tail = url_.substr(fragment);
        url_.erase(fragment);
    }
    for (const auto& [key, value] : request.query) {
        url_ += url_.find('?') == std::string::npos ? '?' : '&';
        url_ += escapeQueryPart(key) + '=' + escapeQueryPart(value);
    }
    url_ += tail;
}

void HttpTransfer::setHeaders(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers) {
        // A line break would end the header and start another one of the text's choosing.
        if ((name + value).find_first_of("\r\n") != std::string::npos) {
            return fail("header " + name + " holds a line break");
        }
        headerTexts_.push_back(name);
        headerTexts_.push_back(value);
    }
}

bool HttpTransfer::start() {
    if (!ready()) return false;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method_.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = timeoutMs_;
    attr.userData = this;
    attr.onsuccess = &HttpTransfer::onDone;
    attr.onerror = &HttpTransfer::onDone;
    // The fetch copies the header list; the texts it points into live as long as this object.
    std::vector<const char*> headers;
    for (const std::string& text : headerTexts_) headers.push_back(text.c_str());
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();
    if (method_ != "GET") {
        attr.requestData = requestBody_.data();
        attr.requestDataSize = requestBody_.size();
    }
    fetch_ = emscripten_fetch(&attr, url_.c_str());
    if (fetch_ == nullptr) {
        fail("the browser refused the request");
        return false;
    }
    return true;
}

void HttpTransfer::onDone(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<HttpTransfer*>(fetch->userData);
    if (transfer == nullptr) {
        emscripten_fetch_close(fetch);  // its transfer was dropped while it ran
        return;
    }
    transfer->finish(*fetch);
}

void HttpTransfer::finish(const emscripten_fetch_t& fetch) {
    HttpResponse response;
    response.status = fetch.status;
    if (fetch.numBytes > maxBodyBytes_) {
        response.error = "reply body larger than " + std::to_string(maxBodyBytes_) + " bytes";
    } else if (fetch.status == 0) {
        // The browser tells no more: refused, timed out, or blocked by the page's origin rules.
        response.error = "no reply from " + url_ + " (unreachable, timed out or not allowed)";
    } else {
        response.body.assign(fetch.data, static_cast<std::size_t>(fetch.numBytes));
        response.ok = fetch.status < 400;
        if (!response.ok) response.error = "HTTP status " + std::to_string(fetch.status);
    }
    result_ = std::move(response);
}

std::optional<HttpResponse> HttpTransfer::takeResult() {
    if (!result_) return std::nullopt;
    if (fetch_ != nullptr) {
        emscripten_fetch_close(fetch_);
        fetch_ = nullptr;
    }
    return std::exchange(result_, std::nullopt);
}

void HttpTransfer::fail(std::string error) {
    if (ready()) setupError_ = std::move(error);
}

}  // namespace platform
