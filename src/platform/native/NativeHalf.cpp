/*
 * Holds the sink that status reports go through, guarded by a mutex.
 */
#include "platform/native/NativeHalf.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace platform {

void NativeHalf::attach(StatusSink sink) {
    {
        std::lock_guard lock(sinkMutex_);
        sink_ = std::move(sink);
    }
    // Outside the lock, because onAttach may call emitStatus, which takes the same mutex.
    onAttach();
}

void NativeHalf::emitStatus(std::string code, std::string level) const {
    StatusSink sink;
    {
        std::lock_guard lock(sinkMutex_);
        sink = sink_;
    }
    sink.emit(std::move(code), std::move(level));
}

}  // namespace platform
