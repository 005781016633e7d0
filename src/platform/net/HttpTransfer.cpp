#include "platform/net/HttpTransfer.h"

#include <memory>
#include <utility>

namespace platform {

HttpTransfer::HttpTransfer(HttpRequest request, const HttpClientOptions& options)
    : handle_(curl_easy_init()), maxBodyBytes_(options.maxBodyBytes) {
    if (handle_ == nullptr) {
        fail("could not create a transfer");
        return;
    }
    configure(request, options);
}

HttpTransfer::~HttpTransfer() {
    if (handle_ != nullptr) curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
}

void HttpTransfer::configure(HttpRequest& request, const HttpClientOptions& options) {
    setUrl(request);
    setHeaders(request);
    setMethod(request);
    // Plain web protocols only: a url from a server reply must not reach files or other schemes.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Timeouts must not use signals: other threads (audio) share the process.
    set(CURLOPT_NOSIGNAL, 1L);
    // Refuses an announced oversized reply up front; onBody catches the unannounced ones.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
}

void HttpTransfer::setUrl(const HttpRequest& request) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url) return fail("could not parse url");
    const CURLUcode parsed = curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0);
    if (parsed != CURLUE_OK) return fail("bad url: " + std::string(curl_url_strerror(parsed)));

    for (const auto& [key, value] : request.query) {
        std::string part;
        std::string escapedValue;
        if (!escape(key, part) || !escape(value, escapedValue)) return;
        part += '=';
        part += escapedValue;
        const CURLUcode appended =
            curl_url_set(url.get(), CURLUPART_QUERY, part.c_str(), CURLU_APPENDQUERY);
        if (appended != CURLUE_OK)
            return fail("bad query: " + std::string(curl_url_strerror(appended)));
    }

    char* full = nullptr;
    const CURLUcode built = curl_url_get(url.get(), CURLUPART_URL, &full, 0);
    if (built != CURLUE_OK) return fail("bad url: " + std::string(curl_url_strerror(built)));
    set(CURLOPT_URL, full);
    curl_free(full);
}

bool HttpTransfer::escape(const std::string& text, std::string& out) {
    char* escaped = curl_easy_escape(handle_, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) {
        fail("could not encode query");
        return false;
    }
    out = escaped;
    curl_free(escaped);
    return true;
}

void HttpTransfer::setHeaders(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers) {
        // A line break would end the header and start another one of the text's choosing.
        if ((name + value).find_first_of("\r\n") != std::string::npos) {
            return fail("header " + name + " holds a line break");
        }
        // "Name:" alone would tell curl to drop the header; "Name;" sends it empty.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* grown = curl_slist_append(headers_, line.c_str());
        if (grown == nullptr) return fail("could not add header");
        headers_ = grown;
    }
    set(CURLOPT_HTTPHEADER, headers_);
}

void HttpTransfer::setMethod(HttpRequest& request) {
    if (request.method == HttpRequest::Method::Get) return set(CURLOPT_HTTPGET, 1L);

    requestBody_ = std::move(request.body);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    set(CURLOPT_POSTFIELDS, requestBody_.data());
    if (request.method == HttpRequest::Method::Put) set(CURLOPT_CUSTOMREQUEST, "PUT");
    // curl sends a request again when a reused connection closes before any answer. A POST or
    // PUT may have been carried out all the same, so these go on a connection of their own,
    // which curl never retries: one request per operation.
    set(CURLOPT_FRESH_CONNECT, 1L);
}

template <typename Value>
void HttpTransfer::set(CURLoption option, Value value) {
    if (!ready()) return;
    const CURLcode result = curl_easy_setopt(handle_, option, value);
    if (result != CURLE_OK) fail(curl_easy_strerror(result));
}

void HttpTransfer::fail(std::string error) {
    if (ready()) setupError_ = std::move(error);
}

std::size_t HttpTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxBodyBytes_ - transfer->responseBody_.size()) {
        transfer->bodyTooLarge_ = true;
        return 0;  // taking less than offered aborts the transfer
    }
    transfer->responseBody_.append(data, bytes);
    return bytes;
}

HttpResponse HttpTransfer::finish(CURLcode result) {
    HttpResponse response;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &response.status);
    if (bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply body larger than " + std::to_string(maxBodyBytes_) + " bytes";
        return response;
    }
    if (result != CURLE_OK) {
        response.error = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result);
        return response;
    }
    response.body = std::move(responseBody_);
    if (response.status >= 400) {
        response.error = "HTTP status " + std::to_string(response.status);
        return response;
    }
    response.ok = true;
    return response;
}

}  // namespace platform
