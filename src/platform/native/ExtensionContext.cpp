/*
 * Passes calls to the native half and logs them, and turns queued reports into events for
 * listeners.
 */
#include "platform/native/ExtensionContext.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/native/CallLog.h"
#include "platform/native/NativeHalf.h"
#include "platform/native/StatusEvent.h"

namespace platform {

ExtensionContext::ExtensionContext(std::string extensionId, std::shared_ptr<NativeHalf> half,
                                   std::shared_ptr<CallLog> callLog)
    : extensionId_(std::move(extensionId)), half_(std::move(half)), callLog_(std::move(callLog)) {}

nlohmann::json ExtensionContext::call(const std::string& function) {
    return call(function, {});
}

nlohmann::json ExtensionContext::call(const std::string& function,
                                      const std::vector<nlohmann::json>& args) {
    // A disposed context has no half, so the result is a JSON null, which is logged like an
    // answer.
    nlohmann::json result = half_ ? half_->call(function, args) : nlohmann::json();
    callLog_->record(extensionId_, function, args, result);
    return result;
}

void ExtensionContext::dispose() {
    // Drops only this context's share; a half that the factory also gave to other contexts lives
    // on.
    half_.reset();
}

void ExtensionContext::deliverStatus(std::string code, std::string level) {
    StatusEvent event(std::move(code), std::move(level));
    dispatchEvent(event);
}

}  // namespace platform
