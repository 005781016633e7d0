#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace platform {

class CallLog;
class NativeHalf;

// The game's handle on one extension, opened through NativeRegistry::createContext. Calls answer
// at once; the native side's reports arrive later as StatusEvent (type "status") when the main
// loop runs the registry's deliverQueued.
class ExtensionContext : public EventDispatcher {
public:
    // Answers null once disposed. Every call, answered or not, goes to the registry's call log.
    nlohmann::json call(const std::string& function, const std::vector<nlohmann::json>& args);
    // A call with no arguments (an overload, not a default argument: the header only declares
    // the JSON type).
    nlohmann::json call(const std::string& function);

    const std::string& extensionId() const { return extensionId_; }

    // Lets go of the native half; later calls answer null and queued or later reports are
    // dropped, also the rest of a delivery this context's listener is running in.
    void dispose();
    bool isDisposed() const { return half_ == nullptr; }

private:
    friend class NativeRegistry;
    ExtensionContext(std::string extensionId, std::shared_ptr<NativeHalf> half,
                     std::shared_ptr<CallLog> callLog);
    void deliverStatus(std::string code, std::string level);

    std::string extensionId_;
    std::shared_ptr<NativeHalf> half_;
    std::shared_ptr<CallLog> callLog_;
};

}  // namespace platform
