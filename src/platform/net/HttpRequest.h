#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    enum class Method { Get, Post, Put };

    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // URL-encoded and appended to the url's query, in this order.
    std::vector<std::pair<std::string, std::string>> query;
    // Sent with Post and Put only.
    std::string body;
};

}  // namespace platform
