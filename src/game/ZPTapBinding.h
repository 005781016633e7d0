#pragma once

#include <functional>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"

// A tap handler a page binds to one of its controls and takes off again when it resets. The
// control may have gone with its page meanwhile.
class ZPTapBinding {
public:
    // Binds only when the control has no tap handler yet.
    void bindOnce(platform::DisplayObject* control, std::function<void()> handler);
    void unbind();

private:
    platform::Subscription listener_;
};
