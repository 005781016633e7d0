#pragma once

#include <string>

namespace platform {

class EventDispatcher;

// An event travels from its target up through the target's parents when it bubbles; every
// listener sees the object it listens on as the current target.
class Event {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";

    explicit Event(std::string type, bool bubbles = false)
        : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Stops the event after the listeners of the current target have run.
    void stopPropagation() { propagationStopped_ = true; }
    bool propagationStopped() const { return propagationStopped_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool propagationStopped_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace platform
