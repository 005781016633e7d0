#pragma once

#include <cstddef>

namespace platform {

struct HttpClientOptions {
    long connectTimeoutMs = 10000;
    // Bounds the whole transfer, so no request stays in flight for ever.
    long totalTimeoutMs = 30000;
    // A longer reply fails instead of growing without bound.
    std::size_t maxBodyBytes = std::size_t{4} * 1024 * 1024;
};

}  // namespace platform
