#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform {

// A report from the native half of an extension: what happened (code) and how much it matters
// (level), both as the native side words them.
class StatusEvent : public Event {
public:
    static constexpr const char* STATUS = "status";

    StatusEvent(std::string code, std::string level)
        : Event(STATUS), code_(std::move(code)), level_(std::move(level)) {}

    const std::string& code() const { return code_; }
    const std::string& level() const { return level_; }

private:
    std::string code_;
    std::string level_;
};

}  // namespace platform
