#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>

namespace platform {

class CallLog;
class ExtensionContext;
class NativeHalf;
class StatusQueue;

// The native halves the program offers, by extension id, and the queue their status reports
// wait in until the main loop hands them to the game. One per program; game thread only,
// except that halves may report status from any thread.
class NativeRegistry {
public:
    using Factory = std::function<std::shared_ptr<NativeHalf>()>;

    NativeRegistry();
    NativeRegistry(const NativeRegistry&) = delete;
    NativeRegistry& operator=(const NativeRegistry&) = delete;

    // Replaces an earlier registration of the id; an empty factory removes it. The factory runs
    // once per context, so it decides whether contexts share a half.
    void registerHalf(const std::string& extensionId, Factory factory);
    bool isRegistered(const std::string& extensionId) const;

    // Null when no half is registered for the id or its factory gives none.
    std::shared_ptr<ExtensionContext> createContext(const std::string& extensionId);

    // Called by the main loop between frames: dispatches the reports queued so far, in the order
    // they were emitted. Reports emitted meanwhile (say by a listener calling the extension)
    // wait for the next call, so a listener that always answers with a report cannot keep one
    // call going. A call from inside a listener does nothing.
    void deliverQueued();

    // The calls made through this registry's contexts since the last take; see CallLog::take.
    nlohmann::json takeCallLog();

private:
    std::unordered_map<std::string, Factory> factories_;
    std::shared_ptr<StatusQueue> statusQueue_;
    std::shared_ptr<CallLog> callLog_;
    bool delivering_ = false;
};

}  // namespace platform
