#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "platform/net/HttpClientOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace platform {

// One request as a curl easy handle, with the buffers curl reads from and writes into.
// curl keeps pointers into it, so it must stay at one address while the handle is in use.
class HttpTransfer {
public:
    HttpTransfer(HttpRequest request, const HttpClientOptions& options);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // False when the request could not be set up; setupError() says why.
    bool ready() const { return setupError_.empty(); }
    const std::string& setupError() const { return setupError_; }
    CURL* handle() const { return handle_; }

    // The outcome once curl is done with the handle; hands over the received body.
    HttpResponse finish(CURLcode result);

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);

    void configure(HttpRequest& request, const HttpClientOptions& options);
    void setUrl(const HttpRequest& request);
    void setHeaders(const HttpRequest& request);
    void setMethod(HttpRequest& request);
    bool escape(const std::string& text, std::string& out);
    template <typename Value>
    void set(CURLoption option, Value value);
    void fail(std::string error);

    CURL* handle_;
    curl_slist* headers_ = nullptr;
    std::string requestBody_;
    std::string responseBody_;
    std::size_t maxBodyBytes_;
    bool bodyTooLarge_ = false;
    std::string setupError_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
