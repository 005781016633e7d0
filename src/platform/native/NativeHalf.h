#pragma once

#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/native/StatusSink.h"

namespace platform {

// The device side of an extension. On the desktop build each platform's set of halves is plain
// C++ registered with the NativeRegistry.
class NativeHalf {
public:
    NativeHalf() = default;
    NativeHalf(const NativeHalf&) = delete;
    NativeHalf& operator=(const NativeHalf&) = delete;
    virtual ~NativeHalf() = default;

    // Runs one function and answers at once; null for a function this half does not know.
    virtual nlohmann::json call(const std::string& function,
                                const std::vector<nlohmann::json>& args) = 0;

    // The registry hands over the sink of a new context before that context's first call.
    // A half given to several contexts reports to the one attached last.
    void attach(StatusSink sink);

protected:
    // Queues a status event for the attached context. Safe from any thread, also inside call().
    void emitStatus(std::string code, std::string level) const;
    // Runs right after attach, e.g. to report readiness or to start a worker thread.
    virtual void onAttach() {}

private:
    // A worker thread may be emitting while the game thread attaches.
    mutable std::mutex sinkMutex_;
    StatusSink sink_;
};

}  // namespace platform
