/*
 * Tags each report with its context and queues it.
 */
#include "platform/native/StatusSink.h"

#include <utility>

#include "platform/native/StatusQueue.h"

namespace platform {

StatusSink::StatusSink(std::shared_ptr<StatusQueue> queue, std::weak_ptr<ExtensionContext> context)
    : queue_(std::move(queue)), context_(std::move(context)) {}

void StatusSink::emit(std::string code, std::string level) const {
    if (!queue_) return;
    // The context goes in as a weak pointer, so waiting reports do not keep it alive.
    queue_->push({context_, std::move(code), std::move(level)});
}

}  // namespace platform
