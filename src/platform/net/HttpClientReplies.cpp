#include <utility>

#include "platform/net/HttpClient.h"

// How replies reach their callbacks, the same over libcurl and over the browser's fetch.
namespace platform {

void HttpClient::failAtStart(RequestId id, Pending& pending, std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    pending.response = std::move(response);
    failedAtStart_.push_back(id);
}

void HttpClient::poll() {
    std::vector<RequestId> finished;
    finished.swap(failedAtStart_);
    collectFinished(finished);

    for (const RequestId id : finished) {
        const auto found = pending_.find(id);
        if (found == pending_.end()) continue;  // cancelled by an earlier callback
        // Out of the map before the call, so the callback sees an accurate inFlight() and may
        // start or cancel requests freely.
        Pending done = std::move(found->second);
        pending_.erase(found);
        ++repliesHandedOut_;
        if (done.onDone) done.onDone(*done.response);
    }
}

}  // namespace platform
