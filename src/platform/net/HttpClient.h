#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClientOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

// curl's own declaration of its multi handle, so this header needs no curl include.
typedef void CURLM;

namespace platform {

class HttpTransfer;

// Asynchronous HTTP on the game thread: no thread of its own, the main loop drives it
// through poll() between frames. Each callback runs once, from poll(), never from request().
// Callbacks may start or cancel requests; the client must outlive them.
class HttpClient {
public:
    using Options = HttpClientOptions;
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(Options options = {});
    // Drops unfinished requests without calling back.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A request that cannot even start (bad url, ...) fails at the next poll().
    RequestId request(HttpRequest req, Callback onDone);
    // Moves transfers on without blocking and runs the callbacks of finished ones.
    void poll();
    // Sleeps until a transfer has socket activity or a timer due, or maxMs passed; returns at
    // once when nothing is in flight or a result already waits for poll().
    void waitForActivity(int maxMs);
    // Requests whose callback has not run yet.
    std::size_t inFlight() const { return pending_.size(); }
    // The replies poll() has handed out since the client was made.
    std::uint64_t repliesHandedOut() const { return repliesHandedOut_; }
    // Drops the request without calling back; false when it is unknown or already done.
    bool cancel(RequestId id);
    void cancelAll();

private:
    struct Pending {
        // Defined beside each transport, where HttpTransfer is a complete type, so that the
        // code shared by both halves can move and drop requests.
        Pending() = default;
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        Pending(Pending&&) noexcept;
        Pending& operator=(Pending&&) noexcept;
        ~Pending();

        RequestId id = 0;
        std::unique_ptr<HttpTransfer> transfer;
        Callback onDone;
        bool inMulti = false;
        std::optional<HttpResponse> response;
    };

    void failAtStart(RequestId id, Pending& pending, std::string error);
    void collectFinished(std::vector<RequestId>& finished);
    void detach(Pending& pending);

    Options options_;
    CURLM* multi_;
    RequestId nextId_ = 1;
    // Node-based: curl holds a pointer to each Pending until its handle leaves the multi.
    std::map<RequestId, Pending> pending_;
    std::vector<RequestId> failedAtStart_;
    std::uint64_t repliesHandedOut_ = 0;
};

}  // namespace platform
