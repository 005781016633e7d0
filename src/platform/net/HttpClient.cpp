/*
 * Runs requests side by side on one curl multi handle, without blocking. A request waits in
 * pending_ from request() until poll() hands out its response; collectFinished moves the transfers
 * on and stores results, while start failures wait in failedAtStart_ for the same poll(). The
 * inMulti flag tells whether curl still holds a request's handle, and detach must run before such
 * a request is destroyed.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "platform/net/HttpTransfer.h"

namespace platform {

namespace {

CURLM* createMulti() {
    // Process-wide and never undone: curl may be used by several clients over the game's life.
    static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
    // Null here is not fatal: each request then fails at the next poll() instead.
    return globalInit == CURLE_OK ? curl_multi_init() : nullptr;
}

}  // namespace

HttpClient::Pending::Pending(Pending&&) noexcept = default;
HttpClient::Pending& HttpClient::Pending::operator=(Pending&&) noexcept = default;
HttpClient::Pending::~Pending() = default;

HttpClient::HttpClient(Options options) : options_(options), multi_(createMulti()) {}

HttpClient::~HttpClient() {
    // Takes the easy handles out and frees them before the multi handle itself is cleaned up.
    cancelAll();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

HttpClient::RequestId HttpClient::request(HttpRequest req, Callback onDone) {
    const RequestId id = nextId_++;
    Pending& pending = pending_[id];
    pending.id = id;
    pending.onDone = std::move(onDone);
    if (multi_ == nullptr) {
        failAtStart(id, pending, "HTTP client could not start");
        return id;
    }
    pending.transfer = std::make_unique<HttpTransfer>(std::move(req), options_);
    if (!pending.transfer->ready()) {
        failAtStart(id, pending, pending.transfer->setupError());
        return id;
    }
    CURL* handle = pending.transfer->handle();
    // Lets collectFinished get from a finished curl handle back to its request; the map entry's
    // address stays put until it is erased.
    curl_easy_setopt(handle, CURLOPT_PRIVATE, static_cast<void*>(&pending));
    const CURLMcode added = curl_multi_add_handle(multi_, handle);
    if (added != CURLM_OK) {
        failAtStart(id, pending, curl_multi_strerror(added));
        return id;
    }
    // Set only once the add has succeeded, so detach never removes a handle curl did not take.
    pending.inMulti = true;
    return id;
}

void HttpClient::collectFinished(std::vector<RequestId>& finished) {
    if (multi_ == nullptr) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        // The message dies with the handle's removal, so its result is read first.
        const CURLcode result = message->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(handle, CURLINFO_PRIVATE, &owner);
        auto* pending = static_cast<Pending*>(static_cast<void*>(owner));
        detach(*pending);
        // The transfer still owns its handle after detach, so finish can read the status from it.
        // The request stays in pending_ for poll() to hand out.
        pending->response = pending->transfer->finish(result);
        finished.push_back(pending->id);
    }
}

void HttpClient::waitForActivity(int maxMs) {
    // A start failure is already a result for poll(), so sleeping would only delay its callback.
    if (multi_ == nullptr || !failedAtStart_.empty()) return;
    const bool anyInMulti = std::any_of(pending_.begin(), pending_.end(),
                                        [](const auto& entry) { return entry.second.inMulti; });
    if (!anyInMulti) return;
    // curl_multi_poll also wakes for curl's own timers (time-outs, retries).
    curl_multi_poll(multi_, nullptr, 0, maxMs, nullptr);
}

bool HttpClient::cancel(RequestId id) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) return false;
    detach(found->second);
    // The id may remain in failedAtStart_ or in the batch poll() is working through; poll() skips
    // ids it no longer finds.
    pending_.erase(found);
    return true;
}

void HttpClient::cancelAll() {
    // Detaches everything first, because clearing the map destroys the transfers and their
    // handles.
    for (auto& [id, pending] : pending_) detach(pending);
    pending_.clear();
    failedAtStart_.clear();
}

void HttpClient::detach(Pending& pending) {
    // Makes a repeated call harmless, as when a finished request is cancelled before its callback.
    if (!pending.inMulti) return;
    curl_multi_remove_handle(multi_, pending.transfer->handle());
    pending.inMulti = false;
}

}  // namespace platform
