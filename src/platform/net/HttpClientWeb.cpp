#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransferWeb.h"

// The web half of the HTTP client: each request is a browser fetch. The browser's callbacks
// arrive between frames and only record the outcome; poll() hands the outcomes out, so the
// contract is the desktop one. The curl handle of the shared declaration stays null.
namespace platform {

HttpClient::Pending::Pending(Pending&&) noexcept = default;
HttpClient::Pending& HttpClient::Pending::operator=(Pending&&) noexcept = default;
HttpClient::Pending::~Pending() = default;

HttpClient::HttpClient(Options options) : options_(options), multi_(nullptr) {}

HttpClient::~HttpClient() {
    cancelAll();
}

HttpClient::RequestId HttpClient::request(HttpRequest req, Callback onDone) {
    const RequestId id = nextId_++;
    Pending& pending = pending_[id];
    pending.id = id;
    pending.onDone = std::move(onDone);
    pending.transfer = std::make_unique<HttpTransfer>(std::move(req), options_);
    if (!pending.transfer->start()) {
        failAtStart(id, pending, pending.transfer->setupError());
        return id;
    }
    pending.inMulti = true;
    return id;
}

void HttpClient::collectFinished(std::vector<RequestId>& finished) {
    for (auto& [id, pending] : pending_) {
        if (!pending.inMulti) continue;
        std::optional<HttpResponse> result = pending.transfer->takeResult();
        if (!result) continue;
        detach(pending);
        pending.response = std::move(result);
        finished.push_back(id);
    }
}

// A page cannot block its thread: the browser delivers the replies once this frame returns.
void HttpClient::waitForActivity(int /*maxMs*/) {}

bool HttpClient::cancel(RequestId id) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) return false;
    pending_.erase(found);  // the transfer aborts its fetch as it goes
    return true;
}

void HttpClient::cancelAll() {
    pending_.clear();
    failedAtStart_.clear();
}

void HttpClient::detach(Pending& pending) {
    pending.inMulti = false;
}

}  // namespace platform
