#pragma once

#include <memory>
#include <string>

namespace platform {

class ExtensionContext;
class StatusQueue;

// Where a native half reports status for the context it is attached to. Copyable and safe to
// use from any thread; a default-constructed sink drops what it is given.
class StatusSink {
public:
    StatusSink() = default;
    StatusSink(std::shared_ptr<StatusQueue> queue, std::weak_ptr<ExtensionContext> context);

    // Queues the report; the context sees it at the registry's next deliverQueued.
    void emit(std::string code, std::string level) const;

private:
    std::shared_ptr<StatusQueue> queue_;
    std::weak_ptr<ExtensionContext> context_;
};

}  // namespace platform
