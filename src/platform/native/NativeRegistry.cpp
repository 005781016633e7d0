/*
 * Creates contexts from registered factories and carries their halves' reports to the game thread.
 * Each new half gets a sink into the shared queue, and deliverQueued later empties that queue into
 * the contexts.
 */
#include "platform/native/NativeRegistry.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/native/CallLog.h"
#include "platform/native/ExtensionContext.h"
#include "platform/native/NativeHalf.h"
#include "platform/native/StatusQueue.h"
#include "platform/native/StatusSink.h"

namespace platform {

NativeRegistry::NativeRegistry()
    : statusQueue_(std::make_shared<StatusQueue>()), callLog_(std::make_shared<CallLog>()) {}

void NativeRegistry::registerHalf(const std::string& extensionId, Factory factory) {
    if (factory) {
        factories_[extensionId] = std::move(factory);
    } else {
        factories_.erase(extensionId);
    }
}

bool NativeRegistry::isRegistered(const std::string& extensionId) const {
    return factories_.contains(extensionId);
}

std::shared_ptr<ExtensionContext> NativeRegistry::createContext(const std::string& extensionId) {
    auto it = factories_.find(extensionId);
    if (it == factories_.end()) return nullptr;
    std::shared_ptr<NativeHalf> half = it->second();
    if (!half) return nullptr;
    // Plain new, as make_shared cannot reach the private constructor.
    std::shared_ptr<ExtensionContext> context(new ExtensionContext(extensionId, half, callLog_));
    // Comes after the context exists, since the sink points weakly at it. A report made in
    // onAttach is already queued for the next deliverQueued.
    half->attach(StatusSink(statusQueue_, context));
    return context;
}

void NativeRegistry::deliverQueued() {
    // A nested call would hand over newer reports before the older ones still in our batch.
    if (delivering_) return;
    delivering_ = true;
    for (StatusQueue::Entry& entry : statusQueue_->takeAll()) {
        // Holds the context through the dispatch, even if its listener drops the last other
        // reference.
        std::shared_ptr<ExtensionContext> context = entry.context.lock();
        // Checked per entry, since a listener earlier in the batch may have disposed this context.
        if (context && !context->isDisposed()) {
            context->deliverStatus(std::move(entry.code), std::move(entry.level));
        }
    }
    delivering_ = false;
}

nlohmann::json NativeRegistry::takeCallLog() {
    return callLog_->take();
}

}  // namespace platform
