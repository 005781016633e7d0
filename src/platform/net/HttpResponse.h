#pragma once

#include <string>

namespace platform {

struct HttpResponse {
    // True only for a completed transfer with a status below 400.
    bool ok = false;
    // 0 when no reply status arrived (refused, timed out before headers, bad request).
    long status = 0;
    std::string body;
    // Why the request failed; empty when ok.
    std::string error;
};

}  // namespace platform
